/*
 * Turns a record's fields into JSON text and back by handing out visitors. Writing runs
 * MakeWriter, the record's Fields, then WriterResult; reading runs MakeReader, Fields, then
 * ReaderOk, which reports errors gathered on the way. KeptWriter holds its tree, text and
 * serializer between records to reuse their storage. The casts in WriterResult and ReaderOk are
 * unchecked, so each needs the visitor made by its counterpart.
 */
#include "engine/core/json_record.h"

#include <fmt/core.h>

#include "engine/core/json_field_reader.h"
#include "engine/core/json_field_writer.h"

namespace {
/// Reads a record; scene references and events are not part of records and are skipped.
class RecordReader final : public JsonFieldReader {
public:
    // Begin must get the member, not the moved-from parameter, as the reader's frames point into
    // the tree.
    explicit RecordReader(nlohmann::json document) : document_(std::move(document)) { Begin(document_, "$"); }

    // The value is ignored, but asking for it still steps past it inside an array.
    void NodeRef(std::string_view name, Ref<Node>&) override { Next(name); }
    void ComponentRef(std::string_view name, const ComponentRefSlot&) override { Next(name); }
    void AssetPath(std::string_view name, AssetRefBase& ref) override {
        const nlohmann::json* j = Next(name);
        // An absent key leaves the reference as it was, while an explicit null loads an empty
        // path.
        if (!j) return;
        if (j->is_null())
            ref.Load({});
        else if (!j->is_string())
            Fail("expected a resource path");
        else if (!ref.Load(j->get_ref<const std::string&>()))
            Fail("expected the resource path of an existing asset");
    }
    void Event(std::string_view name, SceneEvent&) override { Next(name); }

private:
    nlohmann::json document_;
};
}  // namespace

namespace JsonRecord {
std::unique_ptr<FieldVisitor> MakeWriter() {
    return std::make_unique<JsonFieldWriter>();
}

std::string WriterResult(FieldVisitor& writer, bool pretty) {
    // An indent of -1 puts everything on one line. The replace handler substitutes invalid UTF-8
    // instead of throwing.
    return static_cast<JsonFieldWriter&>(writer).Result().dump(pretty ? 4 : -1, ' ', false,
                                                               nlohmann::json::error_handler_t::replace);
}

struct KeptWriter::State {
    JsonFieldWriter writer;
    // Declared before the serializer, whose output adapter refers to this string, so State must
    // stay at one address.
    std::string text;
    // The library's own serializer, kept with its output: dump() makes both anew on every call.
    nlohmann::detail::serializer<nlohmann::ordered_json> serializer{
        nlohmann::detail::output_adapter<char, std::string>(text), ' ',
        nlohmann::json::error_handler_t::replace};
};

KeptWriter::KeptWriter() : state_(std::make_unique<State>()) {
    state_->text.reserve(4096);  // a settings record with its player's data
}
// Defined here because State is complete only in this file.
KeptWriter::~KeptWriter() = default;

FieldVisitor& KeptWriter::Begin() {
    state_->writer.Restart();
    return state_->writer;
}

std::string_view KeptWriter::Finish() {
    // The serializer appends, so the old text goes first; its capacity stays.
    state_->text.clear();
    state_->serializer.dump(state_->writer.Result(), false, false, 0);
    // Room for values that come back a little longer (more digits), so they find it kept.
    state_->text.reserve(2 * state_->text.size());
    // Taken after reserve, which may move the text: 3000 bytes ask for room for 6000, past the
    // initial 4096.
    return state_->text;
}

std::unique_ptr<FieldVisitor> MakeReader(std::string_view json, std::string* error) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = "$: expected valid JSON, " + JsonFieldReader::DescribeError(e);
        return nullptr;
    }
    if (!document.is_object()) {
        if (error) *error = "$: expected an object, found " + JsonFieldReader::Describe(document);
        return nullptr;
    }
    return std::make_unique<RecordReader>(std::move(document));
}

bool ReaderOk(FieldVisitor& reader, std::string* error) {
    auto& r = static_cast<RecordReader&>(reader);
    // Closes the root before the errors are read, so call this once per reader.
    r.Finish();
    const auto& errors = r.Errors();
    if (errors.empty()) return true;
    if (error) {
        *error = errors.front();
        // Three errors give the first message followed by " (and 2 more)".
        if (errors.size() > 1) *error += fmt::format(" (and {} more)", errors.size() - 1);
    }
    return false;
}
}  // namespace JsonRecord
