// SPDX-License-Identifier: MIT
#pragma once
// The exit statuses of both statement runners, fnrun and FNRUN.COM.

namespace fn::statement {

constexpr int kOk = 0;
constexpr int kFailed = 1;      // an output not written, a routine not built in, a file not shown
constexpr int kBadInput = 2;    // unknown routine, malformed statement, option or key
constexpr int kNoMoreKeys = 3;  // a routine waited and no key was left

}  // namespace fn::statement
