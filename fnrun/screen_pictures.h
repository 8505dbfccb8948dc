// SPDX-License-Identifier: MIT
#pragma once
// Pictures of the modelled display for fnrun: the screen as it stands
// (--png FILE), and one numbered picture each time a routine waits for a key
// (--shots DIR).
#include <ostream>
#include <string>

#include "model/model_pc.h"

namespace fn::fnrun {

bool WriteScreenPng(ModelPc& pc, const std::string& path, std::string* error);
// The same picture written to a stream (standard output for --png -).
bool WriteScreenPng(ModelPc& pc, std::ostream& to, std::string* error);

// Takes a picture, DIR/shot-001.png on, every time a routine is about to
// wait for a key, in DIR as it stands: no folder is made.
class ShotTaker {
 public:
  ShotTaker(ModelPc& pc, std::string dir);
  // The first failure, empty when every picture was written.
  const std::string& Error() const { return error_; }
  int Count() const { return count_; }
  void Take();

 private:
  ModelPc& pc_;
  std::string dir_;
  std::string error_;
  int count_ = 0;
};

}  // namespace fn::fnrun
