/*
 * Turns flat XML into rows of strings, one per matching child of the root element, with columns in
 * the order of the requested fields. Unparsable input gives no value, while a document without
 * matches gives an empty list.
 */
#include "stage/xml_records.h"

#include <pugixml.hpp>

namespace stage {

std::optional<std::vector<std::vector<std::string>>> readXmlRecords(std::string_view xml, std::string_view record,
                                                                    const std::vector<std::string>& fields,
                                                                    std::size_t limit) {
    pugi::xml_document doc;
    // Only the five predefined escapes and character references are read; a DOCTYPE is
    // skipped whole, so its entities never expand.
    unsigned flags = pugi::parse_escapes | pugi::parse_eol | pugi::parse_wconv_attribute;
    auto res = doc.load_buffer(xml.data(), xml.size(), flags, pugi::encoding_utf8);
    if (!res) return std::nullopt;
    pugi::xml_node root = doc.document_element();
    if (!root) return std::nullopt;
    std::vector<std::vector<std::string>> out;
    // pugixml looks names up by zero-terminated string, which a string_view does not guarantee.
    std::string name(record);
    for (pugi::xml_node n = root.child(name.c_str()); n && out.size() < limit; n = n.next_sibling(name.c_str())) {
        std::vector<std::string> row;
        row.reserve(fields.size());
        // A missing field yields an empty string, so each row keeps one column per field.
        for (const auto& f : fields) row.emplace_back(n.child(f.c_str()).child_value());
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace stage
