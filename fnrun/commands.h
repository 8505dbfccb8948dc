// SPDX-License-Identifier: MIT
#pragma once
// fnrun's commands for people: the viewer on a file, the start-up picture,
// the table of document codes, and the demo.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fnrun/options.h"
#include "fnrun/outputs.h"
#include "fnrun/session.h"

namespace fn::fnrun {

enum class CommandKind { View, Picture, Codes, Routines, Demo };

struct Command {
  CommandKind kind;
  std::string file;     // view: the file as the user named it
  std::string dosName;  // view and demo: the name FNVIEW is given
  // demo, and view of standard input: where the file viewed is written
  std::shared_ptr<PrivateFolder> folder;
};

// The commands' names, for suggestions.
std::vector<std::string_view> CommandNames();

// The command named by the first word, if it names one ("view", "picture",
// "codes",
// "routines"); with no word at all, the demo. Checks that the routines it needs
// are built in (NotBuiltIn) and its arguments (BadInput), and adds the drives
// it needs to the options.
std::optional<Command> PlanCommand(Options& o);

// Runs it; gives the exit status.
int RunCommand(const Command& c, Session& s, std::ostream& err);

// The routines each command calls.
std::vector<const char*> RoutinesOf(CommandKind kind);

// The sample report built into fnrun.
std::string SampleReport();

// The two rows around the viewer's window: a title naming the file and the
// keys. Written with the PC's own characters, for a screen of this width.
void DrawViewerTitleRows(host::HostPc& pc, const std::string& title);

}  // namespace fn::fnrun
