// gen_results: writes a made-up topology results file for a deck, the one
// the corpus tests use (see results_generator.h).
//
//   gen_results <deck> <results file> [cycles [seed [left out]]]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/results_generator.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 6) {
    std::fprintf(stderr,
                 "usage: gen_results <deck> <results file> "
                 "[cycles [seed [left out]]]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "gen_results: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string deck((std::istreambuf_iterator<char>(in)),
                         std::istreambuf_iterator<char>());
  testgen::ResultsOptions options;
  if (argc > 3) options.cycles = std::atoi(argv[3]);
  if (argc > 4) options.seed = std::strtoull(argv[4], nullptr, 10);
  if (argc > 5) options.left_out = std::atoi(argv[5]);
  const testgen::ResultsFile results =
      testgen::make_results(testgen::find_element_cards(deck), options);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << results.text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "gen_results: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
