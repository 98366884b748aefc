// The converter's main routine: the console dialogue and the frame of one
// conversion.
#ifndef STRATAVIS_CONVERTER_H_
#define STRATAVIS_CONVERTER_H_

namespace stratavis {

// MAIN: asks for the input data file, the topology results file, the number
// of levels and the design cycle; opens the three files; runs the counting
// and loading passes over the results file and the three passes over the
// input data file; reports the deck created. Every message goes to standard
// error; every path of its own returns normally (the program then ends with
// exit status 0).
void MAIN();

}  // namespace stratavis

#endif  // STRATAVIS_CONVERTER_H_
