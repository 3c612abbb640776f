// The art draws without pictures of the whole canvas. librsvg draws an element with a group
// opacity (the opacity attribute or property) or a mask through a scratch picture as big as the
// whole document at the drawing scale, however small the element is, and the stage rasterises
// every piece of art from its whole document: one cloud or highlight cost tens of megabytes and
// most of the drawing time. A see-through shape says so with fill-opacity or stroke-opacity, a
// see-through group of one paint is one shape, colours are blended with what is always behind
// them, a whole item fades through its scene's alpha, and a cut-out is a clip-path (which librsvg
// applies as it draws).
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r\n");
  auto e = s.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// The properties named in a style="" attribute.
std::vector<std::string> styleProperties(const char* style) {
  std::vector<std::string> names;
  std::stringstream in(style);
  std::string decl;
  while (std::getline(in, decl, ';')) {
    auto colon = decl.find(':');
    if (colon != std::string::npos) names.push_back(trim(decl.substr(0, colon)));
  }
  return names;
}

// What makes librsvg draw the element through a picture of the whole canvas, or "".
std::string scratchPicture(const pugi::xml_node& el) {
  if (std::string(el.name()) == "mask") return "is a mask";
  for (const char* name : {"opacity", "mask"}) {
    if (el.attribute(name)) return std::string("has ") + name + "=\"" + el.attribute(name).value() + "\"";
    auto props = styleProperties(el.attribute("style").value());
    if (std::find(props.begin(), props.end(), name) != props.end()) return std::string("has ") + name + " in its style";
  }
  return "";
}

// "<g> line 57 in #sky": the element, where it is in the file and the nearest id around it.
std::string describe(const pugi::xml_node& el, const std::string& text) {
  auto line = 1 + std::count(text.begin(), text.begin() + std::min<std::ptrdiff_t>(el.offset_debug(), text.size()), '\n');
  std::string out = "<" + std::string(el.name()) + "> line " + std::to_string(line);
  for (auto n = el; n && n.type() == pugi::node_element; n = n.parent()) {
    if (const char* id = n.attribute("id").value(); *id) return out + (n == el ? " #" : " in #") + id;
  }
  return out;
}

void check(const pugi::xml_node& el, const std::string& file, const std::string& text, std::vector<std::string>& found) {
  if (auto why = scratchPicture(el); !why.empty()) found.push_back(file + ": " + describe(el, text) + " " + why);
  for (auto c : el.children()) {
    if (c.type() == pugi::node_element) check(c, file, text, found);
  }
}

TEST(Art, NoElementIsDrawnThroughAPictureOfTheWholeCanvas) {
  std::vector<std::string> found;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(GLIMMER_ASSETS) / "art")) {
    if (entry.path().extension() != ".svg") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pugi::xml_document doc;
    auto ok = doc.load_buffer(text.data(), text.size());
    ASSERT_TRUE(ok) << entry.path() << ": " << ok.description();
    check(doc.document_element(), entry.path().filename().string(), text, found);
    files++;
  }
  EXPECT_GT(files, 40);
  std::string list;
  for (const auto& f : found) list += "\n  " + f;
  EXPECT_TRUE(found.empty()) << found.size() << " elements would be drawn through a picture of the whole canvas "
                             << "(use fill-opacity, stroke-opacity or a clip-path):" << list;
}

}  // namespace
