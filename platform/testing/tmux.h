// SPDX-License-Identifier: MIT
#pragma once
// For tests: a program in a tmux window of a given size, its keys typed and
// the window read back (text, colours, the cursor) as the user would see
// it. Each Tmux has a server of its own.
#include <unistd.h>

#include <chrono>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

// One cell of a window as tmux holds it: its character and its colours as
// the terminal's colour numbers (0 to 255; -1 the terminal's own).
struct WindowCell {
  std::string glyph;  // UTF-8
  int fg = -1, bg = -1;
};

// Reads capture-pane -e output: the text with the SGR sequences tmux writes
// for each change of colour.
inline std::vector<std::vector<WindowCell>> CellsOf(const std::string& captured) {
  std::vector<std::vector<WindowCell>> rows(1);
  int fg = -1, bg = -1;
  for (size_t i = 0; i < captured.size();) {
    const unsigned char c = static_cast<unsigned char>(captured[i]);
    if (c == '\n') {
      rows.emplace_back();
      ++i;
      continue;
    }
    if (c == 0x1B && i + 1 < captured.size() && captured[i + 1] == '[') {
      const size_t end = captured.find_first_of("ABCDEFGHJKSTfmhlnsu", i + 2);
      if (end == std::string::npos) break;
      if (captured[end] == 'm') {
        std::vector<int> p;
        std::stringstream params(captured.substr(i + 2, end - i - 2));
        for (std::string n; std::getline(params, n, ';');) p.push_back(n.empty() ? 0 : std::stoi(n));
        if (p.empty()) p.push_back(0);
        for (size_t k = 0; k < p.size(); ++k) {
          const int v = p[k];
          if (v == 0) {
            fg = bg = -1;
          } else if (v >= 30 && v <= 37) {
            fg = v - 30;
          } else if (v >= 90 && v <= 97) {
            fg = v - 90 + 8;
          } else if (v >= 40 && v <= 47) {
            bg = v - 40;
          } else if (v >= 100 && v <= 107) {
            bg = v - 100 + 8;
          } else if (v == 39) {
            fg = -1;
          } else if (v == 49) {
            bg = -1;
          } else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
            (v == 38 ? fg : bg) = p[k + 2];
            k += 2;
          }
        }
      }
      i = end + 1;
      continue;
    }
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    rows.back().push_back({captured.substr(i, n), fg, bg});
    i += n;
  }
  return rows;
}

class Tmux {
 public:
  // Starts `script` under sh in a window of width x height cells.
  Tmux(int width, int height, const std::string& script)
      : socket_("fnlib-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(next_++)),
        dir_(fs::temp_directory_path() / socket_) {
    fs::create_directories(dir_);
    const std::string cmd = Tmux_() + " new-session -d -s e2e -x " + std::to_string(width) +
                            " -y " + std::to_string(height) + " " + Quote("sh -c " + Quote(script));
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
  // The window's cells, a row a vector.
  auto Cells() { return CellsOf(CaptureColours()); }
  // "x,y,shown" of the cursor: its column and row from 0, and 1 when it shows.
  std::string Cursor() {
    std::string s = CommandOutput(Tmux_() +
                                  " display-message -p -t e2e '#{cursor_x},#{cursor_y},#{cursor_flag}'");
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  void Send(const std::string& key) { std::system((Tmux_() + " send-keys -t e2e " + key).c_str()); }
  void Resize(int width, int height) {
    std::system((Tmux_() + " resize-window -t e2e -x " + std::to_string(width) + " -y " +
                 std::to_string(height))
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
  // The same for the cells, colours and all.
  template <typename Pred>
  std::vector<std::vector<WindowCell>> WaitForCells(Pred done,
                                                    std::chrono::milliseconds timeout = 20s) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      auto cells = Cells();
      if (done(cells) || std::chrono::steady_clock::now() > until) return cells;
      std::this_thread::sleep_for(30ms);
    }
  }
  std::string WaitForCursor(const std::string& want) {
    const auto until = std::chrono::steady_clock::now() + 20s;
    for (;;) {
      const std::string at = Cursor();
      if (at == want || std::chrono::steady_clock::now() > until) return at;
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

// A terminal description of the test's own, compiled by tic into a folder
// that TERMINFO names: xterm with 16 colours and a keypad Enter that sends
// a sequence of its own, so that ncurses reports it as KEY_ENTER.
class PrivateTerminfo {
 public:
  PrivateTerminfo() {
    char dir[] = "/tmp/fnlib-terminfo-XXXXXX";
    if (mkdtemp(dir) == nullptr) return;
    dir_ = dir;
    const std::string source = dir_ + "/fnlib-test.src";
    FILE* f = std::fopen(source.c_str(), "w");
    if (f == nullptr) return;
    std::fputs(
        "fnlib-test|xterm with 16 colours and a keypad Enter of its own,\n"
        "\tcolors#16, pairs#256, kent=\\EOZ,\n"
        "\tsetaf=\\E[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m,\n"
        "\tsetab=\\E[%?%p1%{8}%<%t4%p1%d%e10%p1%{8}%-%d%;m,\n"
        "\tuse=xterm,\n",
        f);
    std::fclose(f);
    const std::string tic = "tic -o '" + dir_ + "' '" + source + "' >/dev/null 2>&1";
    made_ = std::system(tic.c_str()) == 0;
  }
  ~PrivateTerminfo() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  bool Made() const { return made_; }
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_;
  bool made_ = false;
};

inline bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

}  // namespace fn::test
