#pragma once

// Frame shapes that several protocol families share.

#include "matrix/row.h"

namespace qv::matrix {

// Three frames 02 .. 03 with 150 ms and 200 ms between them: the customer
// ID, the output and the input as ASCII digits. Byte 2 is 30 + the ID taken
// from idField. Stops (after nothing was sent) when an ID is not a number.
void sendAv17Frames(Row& r, PortId port, Field idField);

// The same seven bytes twice, first closed by their sum minus 4, then by the sum.
void sendXyFrames(Row& r, PortId port);

enum class CheckForm { Hex, Raw, None };
// 01 "<letters>x" HEX2(o) "y" HEX2(i-1) [check] 04, the check being the XOR
// of bytes 2 to 10 as two hex characters, as one raw byte, or absent.
Bytes wrvxFrame(const char* letters, Number o, Number i, CheckForm check);

}  // namespace qv::matrix
