#pragma once
// The few words the game shows, in the family's language.
//
//     question->setText(tr("Grown-ups, please tap"));
//     line->setText(trFormat("Next reward in {}", clock));
//
// English is written in the code and the scenes; the catalogue of the family's language (chosen
// from the system's LANG / LC_MESSAGES at start, see platform/catalog.h) gives the words shown.
// Words a catalogue lacks show in English. Every word written here or in a scene has its line
// in each catalogue under po/ (a test checks).
#include <initializer_list>
#include <string>

namespace glimmer {

/// `english` in the family's language.
const std::string& tr(const std::string& english);
/// `english` in the family's language, each "{}" then replaced by the next of `values`.
std::string trFormat(const std::string& english, std::initializer_list<std::string> values);
/// The language the game speaks ("en", "de", ...).
const std::string& language();

}  // namespace glimmer
