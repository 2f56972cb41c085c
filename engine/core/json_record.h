#pragma once
// JSON of a record's fields in declaration order (the save formats depend on member order).
// A record is any type with `void Fields(FieldVisitor&)`.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/fields.h"

namespace JsonRecord {
/// Visitor that writes fields as a JSON object.
std::unique_ptr<FieldVisitor> MakeWriter();
std::string WriterResult(FieldVisitor& writer, bool pretty);
/// Visitor that reads fields from a JSON object; missing fields keep their values, unknown keys are
/// ignored. False (with `error` naming the JSON path) on malformed JSON or a wrong value type.
std::unique_ptr<FieldVisitor> MakeReader(std::string_view json, std::string* error);
bool ReaderOk(FieldVisitor& reader, std::string* error);

/// Writes records as compact JSON (as ToJson does) into storage it keeps: a record written again
/// with the same fields and no longer texts does not reach the heap. The text lasts until the next
/// Write.
class KeptWriter {
public:
    KeptWriter();
    ~KeptWriter();
    KeptWriter(const KeptWriter&) = delete;
    KeptWriter& operator=(const KeptWriter&) = delete;

    template <HasFields R>
    std::string_view Write(R& record) {
        record.Fields(Begin());
        return Finish();
    }

private:
    FieldVisitor& Begin();
    std::string_view Finish();
    struct State;
    std::unique_ptr<State> state_;
};

template <HasFields R>
std::string ToJson(R& record, bool pretty = false) {
    auto w = MakeWriter();
    record.Fields(*w);
    return WriterResult(*w, pretty);
}
template <HasFields R>
bool FromJson(std::string_view json, R& record, std::string* error = nullptr) {
    auto r = MakeReader(json, error);
    if (!r) return false;
    record.Fields(*r);
    return ReaderOk(*r, error);
}
}  // namespace JsonRecord
