/*
 * Tests the ways programs are started. start_program launches a child without waiting and returns
 * its pid, run_program waits up to a limit and returns the exit status, and open_with_desktop
 * gives a target to the desktop. Scripts written by write_script and write_recording_stub are run
 * as the children. /proc is read to see each child's state, session, open descriptors and signal
 * masks.
 */
#include "platform/process.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/stub_program.hpp"
#include "support/temp_home.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The process state letter from /proc, or nothing once the process is gone (reaped).
std::optional<char> process_state(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  // A zombie still has a stat file, so a child counts as gone only once it has been reaped.
  if (!in) return std::nullopt;
  std::string line;
  std::getline(in, line);
  // The state letter follows the last ')' and one blank; rfind is used because the command name
  // may itself hold ')'. For example, "123 (a) b) S 1" gives 'S'.
  size_t close = line.rfind(')');
  if (close == std::string::npos || close + 2 >= line.size()) return std::nullopt;
  return line[close + 2];
}

bool gone_within(pid_t pid, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  // Polls every 10 ms until the process vanishes or the limit passes.
  while (std::chrono::steady_clock::now() < deadline) {
    if (!process_state(pid)) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

}  // namespace

TEST(StartProgram, PassesArgumentsUntouchedWithoutAShell) {
  TempHome home;
  fs::path stub = home.path() / "recorder";
  write_recording_stub(stub);
  // Blanks, quotes, shell syntax, an empty string and non-ASCII letters must all arrive exactly as
  // given; a shell would have run the touch and created pwned.
  std::vector<std::string> args{"plain", "with blank", "$(touch pwned)", "'quoted' \"twice\"", "; ls", "",
                                "--option=x", "naïve ✓"};
  Result<pid_t> started = start_program(stub.string(), args);
  ASSERT_TRUE(started.ok()) << started.error();
  auto runs = wait_for_runs(stub, 1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], args);
  EXPECT_FALSE(fs::exists(home.path() / "pwned"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST(StartProgram, MissingProgramGivesTheSystemsDescription) {
  Result<pid_t> by_path = start_program("/nonexistent/folder/player", {"x"});
  ASSERT_FALSE(by_path.ok());
  // The error is the system's description of the failure alone; a bare name is looked up on PATH,
  // which here names a folder that does not exist.
  EXPECT_EQ(by_path.error(), "No such file or directory");

  TempHome home;
  ScopedEnv path("PATH", (home.path() / "empty-bin").string());
  Result<pid_t> by_name = start_program("kaldora-no-such-program", {});
  ASSERT_FALSE(by_name.ok());
  EXPECT_EQ(by_name.error(), "No such file or directory");
}

TEST(StartProgram, NonProgramFileIsAFailureNotAShellScript) {
  TempHome home;
  fs::path text = home.path() / "notes.exe";
  {
    std::ofstream out(text);
    out << "MZ this is not a program for this system\n";
  }
  fs::permissions(text, fs::perms::owner_all);
  // The file is executable but has neither an interpreter line nor a known format; the expected
  // error shows that it is not run as a shell script.
  Result<pid_t> started = start_program(text.string(), {});
  ASSERT_FALSE(started.ok());
  EXPECT_EQ(started.error(), "Exec format error");
}

TEST(StartProgram, ChildIsReapedAfterItExits) {
  TempHome home;
  fs::path quick = home.path() / "quick";
  write_script(quick, "exit 3\n");
  std::vector<pid_t> children;
  // Five quick children exit almost at once; each must vanish from /proc within the limit, which
  // happens only after it has been reaped.
  for (int i = 0; i < 5; ++i) {
    Result<pid_t> started = start_program(quick.string(), {});
    ASSERT_TRUE(started.ok()) << started.error();
    children.push_back(started.value());
  }
  for (pid_t child : children) EXPECT_TRUE(gone_within(child, 20s)) << "child " << child << " left behind";
}

TEST(StartProgram, ChildRunsInItsOwnSessionWithoutOurDescriptors) {
  TempHome home;
  fs::path report = home.path() / "report";
  fs::path probe = home.path() / "probe";
  // Reports its session id, its own id and its open descriptors once stdout points at the report.
  write_script(probe,
               "exec > \"$1.partial\"\n"
               "echo \"$(cut -d' ' -f6 /proc/$$/stat) $$\"\n"
               "ls /proc/$$/fd | tr '\\n' ' '\n"
               "exec > /dev/null\n"
               "mv \"$1.partial\" \"$1\"\n");
  int file = open((home.path() / "held-open").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(file, 0);
  // Descriptor 57 has no close-on-exec flag, so the child would inherit it unless start_program
  // keeps it from being passed.
  ASSERT_EQ(dup2(file, 57), 57);  // inheritable on purpose
  close(file);
  Result<pid_t> started = start_program(probe.string(), {report.string()});
  // The parent's copy is closed as soon as the start has happened.
  close(57);
  ASSERT_TRUE(started.ok()) << started.error();
  auto text = wait_for_file(report);
  ASSERT_TRUE(text);
  std::istringstream lines(*text);
  std::string session, self;
  lines >> session >> self;
  // A process's session id equals its own pid only when it leads that session.
  EXPECT_EQ(session, self) << "not a session leader";
  std::string fd;
  std::vector<std::string> fds;
  while (lines >> fd) fds.push_back(fd);
  EXPECT_EQ(std::count(fds.begin(), fds.end(), "57"), 0) << *text;
}

TEST(OpenWithDesktop, RefusesTargetsThatReadAsOptions) {
  // A target starting with '-' would read as an option to the opener, and an empty target names
  // nothing.
  EXPECT_FALSE(open_with_desktop("--help").ok());
  EXPECT_FALSE(open_with_desktop("").ok());
}

TEST(RunProgram, GivesTheExitStatusAndDiscardsOutput) {
  TempHome home;
  fs::path tool = home.path() / "tool";
  write_script(tool, "echo noise; echo more >&2; exit \"$1\"\n");
  // The exit code comes in as an argument; the script writes to both stdout and stderr, which must
  // not show up or get in the way of the status.
  for (int code : {0, 1, 7}) {
    Result<int> status = run_program(tool.string(), {std::to_string(code)}, 20s);
    ASSERT_TRUE(status.ok()) << status.error();
    EXPECT_EQ(status.value(), code);
  }
  Result<int> missing = run_program((home.path() / "absent").string(), {}, 20s);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "No such file or directory");
}

TEST(RunProgram, ChildStartsWithOrdinarySignalsWhateverOursAre) {
  // As in the program: broken pipes ignored, the termination signals blocked for a thread of their own.
  struct sigaction ignore {}, before{};
  ignore.sa_handler = SIG_IGN;
  // The previous states are saved so they can be restored afterwards, leaving the other tests in
  // this process with their own signal setup.
  sigaction(SIGPIPE, &ignore, &before);
  sigset_t blocked, mask_before;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &blocked, &mask_before);
  TempHome home;
  fs::path probe = home.path() / "probe";
  // Fails unless the child ignores and blocks nothing (SIGPIPE is bit 0x1000 of the masks).
  write_script(probe,
               "ignored=$(sed -n 's/^SigIgn:\t*//p' /proc/$$/status)\n"
               "blocked=$(sed -n 's/^SigBlk:\t*//p' /proc/$$/status)\n"
               "[ $((0x$ignored & 0x1000)) -eq 0 ] && [ $((0x$blocked)) -eq 0 ]\n");
  Result<int> status = run_program(probe.string(), {}, 20s);
  // The signal setup is restored before any assertion, so a failing check cannot leave it changed.
  pthread_sigmask(SIG_SETMASK, &mask_before, nullptr);
  sigaction(SIGPIPE, &before, nullptr);
  ASSERT_TRUE(status.ok()) << status.error();
  EXPECT_EQ(status.value(), 0);
}

TEST(RunProgram, AProgramThatOverrunsIsKilledAndFails) {
  TempHome home;
  fs::path slow = home.path() / "slow";
  write_script(slow, "exec sleep 30\n");
  // sleep 30 outlasts the 200 ms limit; the timeout is reported with the description of ETIMEDOUT.
  Result<int> status = run_program(slow.string(), {}, 200ms);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "Connection timed out");
}
