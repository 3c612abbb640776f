#pragma once
// Reading records out of a small XML document that came from outside (a feed): the children of
// the root with one element name, and of each the text of a few named child elements. The
// document's own entities are never expanded and nothing outside it is ever read.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stage {

/// Up to `limit` children of the root element named `record`, in document order; of each, the
/// text of the first child element named `fields[k]` ("" when it has none). Nothing when the
/// text is not one well-formed XML document.
std::optional<std::vector<std::vector<std::string>>> readXmlRecords(std::string_view xml, std::string_view record,
                                                                    const std::vector<std::string>& fields,
                                                                    std::size_t limit);

}  // namespace stage
