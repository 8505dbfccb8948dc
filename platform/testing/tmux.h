// SPDX-License-Identifier: MIT
#pragma once
// For tests: a program in a tmux window of a given size, its keys typed and
// the window read back (text, colours, the cursor) as the user would see
// it. Each Tmux has a server of its own.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

namespace fn::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

inline std::string RightTrimmed(const std::string& text) {
  std::istringstream in(text);
  std::string line, out;
  while (std::getline(in, line)) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + '\n';
  }
  while (!out.empty() && out.size() >= 2 && out[out.size() - 1] == '\n' &&
         out[out.size() - 2] == '\n')
    out.pop_back();
  return out;
}

class Tmux {
 public:
  // Starts `script` under sh in a window of columns x rows.
  Tmux(int columns, int rows, const std::string& script)
      : socket_("fnlib-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(next_++)),
        dir_(fs::temp_directory_path() / socket_) {
    fs::create_directories(dir_);
    const std::string cmd = Tmux_() + " new-session -d -s e2e -x " + std::to_string(columns) +
                            " -y " + std::to_string(rows) + " " + Quote("sh -c " + Quote(script));
    started_ = std::system(cmd.c_str()) == 0;
  }
  ~Tmux() {
    std::system((Tmux_() + " kill-server >/dev/null 2>&1").c_str());
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  bool Started() const { return started_; }
  const fs::path& Dir() const { return dir_; }

  std::string Capture() { return RightTrimmed(CommandOutput(Tmux_() + " capture-pane -p -t e2e")); }
  // The window with its colours and attributes as SGR sequences.
  std::string CaptureColours() { return CommandOutput(Tmux_() + " capture-pane -p -e -N -t e2e"); }
  // "x,y,shown" of the cursor: its column and row from 0, and 1 when it shows.
  std::string Cursor() {
    std::string s = CommandOutput(Tmux_() +
                                  " display-message -p -t e2e '#{cursor_x},#{cursor_y},#{cursor_flag}'");
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  void Send(const std::string& key) { std::system((Tmux_() + " send-keys -t e2e " + key).c_str()); }
  void Resize(int columns, int rows) {
    std::system((Tmux_() + " resize-window -t e2e -x " + std::to_string(columns) + " -y " +
                 std::to_string(rows))
                    .c_str());
  }

  // Polls the window until it satisfies `done`, for at most the timeout;
  // gives the last capture either way.
  template <typename Pred>
  std::string WaitFor(Pred done, std::chrono::milliseconds timeout = 20s) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    std::string screen;
    for (;;) {
      screen = Capture();
      if (done(screen) || std::chrono::steady_clock::now() > until) return screen;
      std::this_thread::sleep_for(30ms);
    }
  }
  std::string WaitForScreen(const std::string& want) {
    return WaitFor([&](const std::string& s) { return s == want; });
  }
  std::string WaitForText(const std::string& text) {
    return WaitFor([&](const std::string& s) { return s.find(text) != std::string::npos; });
  }

 private:
  // Its own server and no configuration; UTF-8 whatever the locale.
  std::string Tmux_() const { return "LC_ALL=C.UTF-8 tmux -u -L " + socket_ + " -f /dev/null"; }
  static inline int next_ = 0;
  std::string socket_;
  fs::path dir_;
  bool started_ = false;
};

inline bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

}  // namespace fn::test
