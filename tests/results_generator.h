// Topology results files made up for a deck, for tests and benchmarks.
//
// The optimiser's results file holds, per design cycle, the density of every
// designed element. For a deck of our own or a real one, make_results()
// writes such a file: design cycles opened by "STEP" lines, one
// "$ELEMENT TYPE" group per element-card type, one element record per
// element (identifier in columns 1-8, density in columns 10-21) and a "$"
// line closing each cycle. The densities follow from a seed alone, and a few
// elements are left without a density, so that the deck gets properties of
// non-designed elements too.
#ifndef TESTS_RESULTS_GENERATOR_H_
#define TESTS_RESULTS_GENERATOR_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace testgen {

// An element card of one of the twelve element-card types in the bulk
// section of a deck.
struct ElementCard {
  int32_t type;  // 0..11: index of the card name in element_card_names()
  int32_t id;    // element identifier, field 2
};

// The twelve element-card names, in the order of ElementCard::type.
std::span<const std::string_view> element_card_names();

// The element cards of the deck's bulk section (the lines after the first
// line whose normalised columns 1-5 read "BEGIN", up to "ENDDATA"), in deck
// order, as the converter reads them: lines cut after column 101, normalised,
// the card name in columns 1-8. Cards whose element or property field does
// not read as an integer are passed over.
//   deck  in  the whole input data file, as bytes
std::vector<ElementCard> find_element_cards(std::string_view deck);

struct ResultsOptions {
  int32_t cycles = 3;    // design cycles 0..cycles-1 (steps 1..cycles)
  uint64_t seed = 1;     // the densities follow from it alone
  int32_t left_out = 3;  // elements without density; never all of them
};

// One element record as written.
struct ElementRecord {
  int32_t id;
  plat::Text<12> density;  // the text of columns 10-21
};

struct ResultsFile {
  std::string text;  // the file's content
  // records[c]: the element records of design cycle c, in file order. Every
  // element identifier stands once per cycle.
  std::vector<std::vector<ElementRecord>> records;
  std::vector<int32_t> left_out;  // identifiers given no density
};

// Writes a results file for the element cards: each distinct identifier gets
// a density in every cycle unless it is one of the few left out.
//   cards    in  the element cards, as find_element_cards gives them
//   options  in  cycles, seed and the number of elements left out
ResultsFile make_results(std::span<const ElementCard> cards,
                         const ResultsOptions& options);

}  // namespace testgen

#endif  // TESTS_RESULTS_GENERATOR_H_
