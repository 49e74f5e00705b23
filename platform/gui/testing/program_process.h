// Test helper: a built program started as a process, with an environment of
// the test's making and its console (standard output and error) in a file.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace guitest {

using Environment = std::map<std::string, std::string>;

// The test's own environment, by name.
inline Environment currentEnvironment() {
  Environment env;
  for (char** e = environ; *e; ++e) {
    const std::string kv = *e;
    const size_t eq = kv.find('=');
    if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  return env;
}

// Starts `program` with `args` and `env`, its console written afresh to
// `console`, in `folder` when one is given. The pid, or -1.
inline pid_t spawnProgram(const std::string& program, const std::vector<std::string>& args, const Environment& env,
                          const std::string& console, const std::string& folder = "") {
  std::vector<std::string> envs;
  for (const auto& [k, v] : env) envs.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& s : envs) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_s{program};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argv_s) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace guitest
