// SPDX-License-Identifier: MIT
#pragma once
// What the fuzz targets know of each routine, as one table by name: what
// every call answers, what memory it may touch, and the parameters of the
// kinds and ranges it documents. A routine without a row is called with
// values of any kind and its answer and memory go unchecked.
#include <cstdint>
#include <string_view>

#include "frame/table.h"
#include "frame/value.h"

namespace fn::fuzz {

// The memory a routine may touch, beyond what its BIOS and DOS requests do.
enum class Reach : uint8_t {
  Nothing,
  PageCharacters,  // reads the character bytes of the text page
  Page,            // reads and writes the text page
  Cga,             // writes mode 4's 16384 bytes
  Viewer,          // reads the BIOS mode and columns, writes its window
};

// The parameters it documents, by kind and range.
enum class Shape : uint8_t {
  Name,      // one text: a fixture's name, an action letter, a code
  Position,  // row, column
  Window,    // top, left, bottom, right, direction letter
  Scroll,    // direction letter, top, bottom, lines
  Tone,      // pitch, length
  Handles,   // a handle count
};

struct RoutineFacts {
  const char* name;
  // What every answer is: its kind, and for a text its length from low to
  // high, for an integer its value from low to high.
  Value::Kind answer;
  int64_t low, high;
  const char* broken;  // what an answer outside that is, for the message
  Reach reach;
  Shape shape;
  bool showsFiles;  // shows a file's text on the screen
};

// The routine's row; null for one without. A row that names no routine of
// the table aborts the first call.
const RoutineFacts* FactsOf(const Routine& routine);

// Whether the answer is one the row allows; true without a row.
bool Allowed(const RoutineFacts* facts, const Value& answer);

}  // namespace fn::fuzz
