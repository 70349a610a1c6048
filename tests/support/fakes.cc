/*
 * Stands in for outside programs: each start is noted in calls and nothing is launched. run()
 * passes a well-formed convertcp command to convertFile(), so flows find a really converted file,
 * while the other methods answer from the fields a test sets beforehand.
 */
#include "support/fakes.h"

#include "app/program_end.h"
#include "platform/code_page.h"
#include "platform/files.h"

namespace vorkal::testing {

int convertFile(int from, int to, const std::string& input, const std::string& output) {
  const auto content = readWholeFile(input);
  if (!content) return 1;
  const auto converted = convertText(*content, from, to);
  if (!converted) return 1;
  // A value here means the write failed; output is touched only once reading and conversion have
  // succeeded.
  return writeFileAtomically(output, converted->text) ? 1 : 0;
}

int RecordingProcesses::run(const std::vector<std::string>& argv) {
  std::string line;
  for (const auto& argument : argv) line += (line.empty() ? "" : " ") + argument;
  calls.push_back(line);
  // convertcp FROM TO /i "in" /o "out"
  if (argv.size() == 7 && argv[0] == "convertcp" && argv[3] == "/i" && argv[5] == "/o") {
    // Both code pages must be numeric, as std::stoi throws otherwise.
    return convertFile(std::stoi(argv[1]), std::stoi(argv[2]), argv[4], argv[6]);
  }
  // The status a shell gives for a command not found.
  return 127;
}

bool RecordingProcesses::startDetached(const std::vector<std::string>& argv,
                                       const std::string& workingDirectory,
                                       const std::string& /*logFile*/) {
  std::string line = "detached";
  for (const auto& argument : argv) line += " " + argument;
  calls.push_back(line + " in " + workingDirectory);
  return true;
}

int RecordingProcesses::runEditor(const std::string& file) {
  calls.push_back("editor " + file);
  return onEdit ? onEdit(file) : 0;
}

void RecordingProcesses::endIfAskedToEnd() {
  // 128 plus SIGTERM's number 15 gives 143.
  if (askedToEnd) throw ProgramEnd{128 + 15, {}};
}

bool RecordingProcesses::openFileManager(const std::string& directory) {
  calls.push_back("file-manager " + directory);
  return fileManagerStarts;
}

}  // namespace vorkal::testing
