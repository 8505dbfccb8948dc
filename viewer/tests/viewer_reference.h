// SPDX-License-Identifier: MIT
#pragma once
// An independent model of the viewer for the differential tests: it holds
// the whole file in memory, finds lines by searching for line feeds and
// draws a page by laying each line out on its own.
#include <cstdint>
#include <string>
#include <vector>

#include "model/model_pc.h"
#include "viewer_fixture.h"

namespace fn::viewer_test {

class Reference {
 public:
  Reference(std::string text, uint8_t mode, uint8_t columns)
      : text_(std::move(text)), columns_(columns) {
    if (mode == 7) current_ = base_ = 0x70;
  }

  uint32_t Top() const { return top_; }

  // The effect of one key, as the user sees it.
  void Press(const Key& key) {
    shift_ = key.shift;
    if (key.ascii != 0) return;  // Ctrl+C redraws, the rest do nothing
    switch (key.scan) {
      case scan::kHome:
        offset_ = 0;
        top_ = 0;
        break;
      case scan::kUp:
        LineUp();
        break;
      case scan::kPgUp:
        PgUp();
        break;
      case scan::kLeft:
        Left(shift_ ? 10 : 1);
        break;
      case scan::kRight:
        offset_ = static_cast<uint16_t>(offset_ + (shift_ ? 10 : 1));
        break;
      case scan::kEnd: {
        uint32_t before;
        do {
          before = top_;
          PgDn();
        } while (top_ != before);
        PgUp();
        break;
      }
      case scan::kDown:
        LineDown();
        break;
      case scan::kPgDn:
        PgDn();
        break;
      default:
        break;
    }
  }

  Window Draw() const {
    Window w;
    w.columns = columns_;
    w.chars.assign(columns_ * 21, ' ');
    w.attrs.assign(columns_ * 21, current_);
    size_t start = top_;
    for (int row = 0; row < 21 && start < text_.size(); ++row) {
      size_t end = text_.find('\n', start);
      const bool last = end == std::string::npos;
      if (last) end = text_.size();
      DrawLine(w, row, text_.substr(start, end - start));
      if (last) break;
      start = end + 1;
    }
    return w;
  }

 private:
  // One line: each carriage return starts the row again, and then spaces
  // leave the cells alone. Columns are counted without wrapping; beyond the
  // reach of the 16-bit counter nothing more lands in the row.
  void DrawLine(Window& w, int row, const std::string& line) const {
    const uint32_t limit = static_cast<uint32_t>(offset_) + columns_;
    if (limit > 0xFFFF) return;  // the right limit wraps: nothing is in reach
    uint32_t column = 0;
    bool overprint = false;
    auto show = [&](uint8_t ch) {
      if (column < 0x10000 && column >= offset_ && column < limit && !(overprint && ch == ' ')) {
        const size_t cell = row * columns_ + (column - offset_);
        w.chars[cell] = ch;
        w.attrs[cell] = current_;
      }
      ++column;
    };
    for (unsigned char ch : line) {
      if (ch == '\r') {
        overprint = true;
        column = 0;
      } else if (ch == '\t') {
        const uint32_t stop = (column / 8 + 1) * 8;
        while (column < stop) show(' ');
      } else {
        show(ch);
      }
    }
  }

  // True: the beginning of the file was reached.
  bool LineUp() {
    if (top_ == 0) return true;
    const size_t feed = top_ >= 2 ? text_.rfind('\n', top_ - 2) : std::string::npos;
    top_ = feed == std::string::npos ? 0 : static_cast<uint32_t>(feed + 1);
    return feed == std::string::npos;
  }
  bool LineDown() {
    if (top_ >= text_.size()) return false;
    const size_t feed = text_.find('\n', top_);
    if (feed != std::string::npos) {
      top_ = static_cast<uint32_t>(feed + 1);
      return false;
    }
    return top_ == 0;  // a text without line feeds scans back to its beginning
  }
  void PgUp() {
    if (shift_) {
      current_ = current_ + 1 == 0x80 ? base_ : static_cast<uint8_t>(current_ + 1);
      return;
    }
    for (int i = 0; i < 21; ++i)
      if (LineUp()) break;
  }
  void PgDn() {
    if (shift_) {
      current_ = base_;
      return;
    }
    for (int i = 0; i < 21; ++i)
      if (LineDown()) break;
  }
  void Left(uint16_t step) { offset_ = offset_ < step ? 0 : static_cast<uint16_t>(offset_ - step); }

  std::string text_;
  uint8_t columns_;
  uint32_t top_ = 0;
  uint16_t offset_ = 0;
  uint8_t current_ = 0x1E;
  uint8_t base_ = 0x1E;
  bool shift_ = false;
};

// The reads that DOS saw, checked against the block discipline: the start of
// the file in one read of 10240, every other read 5120 bytes on a 5120
// boundary, each right after a seek to its offset. Counts the reads that
// were neither a slide nor a rewind: the reloads after a long page. End's
// shortcut asks for the file's length (a seek from the end) and then reads
// the last two blocks: counted as a skip.
struct ReadWalk {
  int reloads = 0;
  int skips = 0;
  std::string fault;  // empty when every read kept the discipline
};

inline ReadWalk WalkReads(const std::vector<std::string>& requests) {
  ReadWalk walk;
  long long origin = -1;
  long long seek = -1;
  bool afterJump = false;
  bool skipping = false;
  long long skipFrom = -1;  // the origin before a skip's first read
  for (const std::string& r : requests) {
    if (r.rfind("42 ", 0) == 0 && r.size() > 4 && r.compare(r.size() - 4, 4, " end") == 0) {
      skipping = true;
      seek = -1;
      continue;
    }
    if (r.rfind("42 ", 0) == 0) {
      seek = std::stoll(r.substr(r.rfind(' ') + 1));
      continue;
    }
    if (r.rfind("3F ", 0) != 0) {
      seek = -1;
      continue;
    }
    const long long count = std::stoll(r.substr(r.rfind(' ') + 1));
    if (skipFrom >= 0 && seek != origin + 5120) {
      origin = skipFrom;  // the block did not read whole: no skip, the slides go on
      afterJump = false;
      --walk.skips;
    }
    skipFrom = -1;
    if (seek < 0) return {walk.reloads, walk.skips, "a read without a seek: " + r};
    if (count == 10240) {
      if (seek != 0) return {walk.reloads, walk.skips, "10240 bytes read away from the start"};
      origin = 0;
      afterJump = false;
    } else if (count != 5120 || seek % 5120 != 0) {
      return {walk.reloads, walk.skips,
              "a read of " + std::to_string(count) + " at " + std::to_string(seek)};
    } else if (skipping && seek > origin + 10240) {
      skipFrom = origin;
      origin = seek;  // the block before the last, then the last
      afterJump = true;
      skipping = false;
      ++walk.skips;
    } else if (seek == origin + 10240) {
      origin += 5120;  // forward slide
      afterJump = false;
    } else if (seek == origin - 5120) {
      origin -= 5120;  // backward slide, or the first block of a reload next to it
      afterJump = false;
    } else if (seek == origin + 5120) {
      if (!afterJump) ++walk.reloads;  // the second block of a reload
      afterJump = false;
    } else {
      origin = seek;  // the first block of a reload further back
      ++walk.reloads;
      afterJump = true;
    }
    seek = -1;
    skipping = false;
  }
  return walk;
}

}  // namespace fn::viewer_test
