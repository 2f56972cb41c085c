#pragma once
#include <string>
#include <vector>

namespace Zenlo::HyperCasual {

/// One AB test: a slot in the stored list, a name prefix and its values (values[0] is the default).
class AbTestEntry {
public:
    AbTestEntry(int index, std::string prefix, std::vector<std::string> values)
        : index(index), prefix(std::move(prefix)), values(std::move(values)) {}

    /// An on/off test; "on" is its default.
    static AbTestEntry CreateBool(int index, std::string prefix) {
        return AbTestEntry(index, std::move(prefix), {"on", "off"});
    }

    /// Slot in the stored list, 0 to 99.
    int index;
    std::string prefix;
    std::vector<std::string> values;
};

}  // namespace Zenlo::HyperCasual
