/*
 * Exercises the file layer on real files, each test in a work directory of its own. Content is
 * written with a plain helper, passed through the readers, writers or copies under test, and read
 * back byte for byte. The writer tests follow one path: pieces go to an AtomicFileWriter, the
 * target keeps its old bytes until commit, and a failure is reported there with a cause. Several
 * tests end by listing the directory, so that a temporary file left behind fails them. Where a
 * disk must be full, a file size limit takes its place.
 */
#include "platform/files.h"
#include "platform/file_disposal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace vorkal {
namespace {

using testing::fileText;
using testing::ScopedWorkDir;
using testing::writeFile;

namespace fs = std::filesystem;

// Directory iteration has no fixed order, so the names are sorted to be compared with a literal
// list. Directories and temporary files are listed too, which is what lets a caller notice
// leftovers.
std::vector<std::string> namesInWorkDir() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A line end closes a line and does not open another, so "a\n" is one line and an empty file has
// none. In "a\r\r\nb" the first CR ends "a" and the following CR LF ends an empty line.
TEST(LineReader, EndsLinesAtCrLfCrOrLf) {
  const struct {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
  } cases[] = {
      {"cr lf", "a\r\nb\r\n", {"a", "b"}},
      {"no final line end", "a\r\nb", {"a", "b"}},
      {"lf", "a\nb\n", {"a", "b"}},
      {"lone cr", "a\rb\r", {"a", "b"}},
      {"cr then cr lf", "a\r\r\nb", {"a", "", "b"}},
      {"lf cr is two ends", "a\n\rb", {"a", "", "b"}},
      {"empty lines", "\r\n\r\n", {"", ""}},
      {"empty file", "", {}},
      {"code page bytes and nul", std::string("\xe8\0x\r\n", 5), {std::string("\xe8\0x", 3)}},
  };
  ScopedWorkDir workDir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("f.txt", c.content);
    EXPECT_EQ(readLines("f.txt"), c.lines);
  }
  // A reader on a missing file can still be asked for a line: it returns false and empties the
  // string, so a caller never sees text from an earlier line.
  LineReader missing("missing.txt");
  std::string line = "left over";
  EXPECT_FALSE(missing.isOpen());
  EXPECT_FALSE(missing.next(line));
  EXPECT_EQ(line, "");
}

TEST(AtomicFileWriter, ReplacesTheTargetOnlyOnCommit) {
  ScopedWorkDir workDir;
  writeFile("table.csv", "old\r\n");
  {
    AtomicFileWriter writer("table.csv");
    writer.writeLine("new");
    writer.write("tail");
    // Both pieces are written by now, yet a reader of the target must still see the old version.
    EXPECT_EQ(fileText("table.csv"), "old\r\n");
    ASSERT_TRUE(writer.commit()) << writer.failure();
  }
  EXPECT_EQ(fileText("table.csv"), "new\r\ntail");
  {
    // Leaving the block without a commit drops the new text; the checks below want the target
    // unchanged and no temporary file beside it.
    AtomicFileWriter abandoned("table.csv");
    abandoned.writeLine("half");
  }
  EXPECT_EQ(fileText("table.csv"), "new\r\ntail");
  EXPECT_EQ(namesInWorkDir(), std::vector<std::string>{"table.csv"});
}

// Writes of every size around the writer's own buffer reach the file in order, large ones
// past the buffer and small ones gathered in it, and a full disk fails the commit.
TEST(AtomicFileWriter, WritesLargeAndSmallPiecesInOrder) {
  ScopedWorkDir workDir;
  std::string expected;
  {
    AtomicFileWriter writer("big.txt", Durability::noFlush);
    for (int number = 0; number < 40; ++number) {
      // The sizes run from 0 to 293003 bytes in a scattered order: 0, 7919, 15838 and so on,
      // wrapping at number 38 to 922. The letter changes with each piece, so swapped pieces would
      // show.
      const std::string bytes(static_cast<std::size_t>(number * 7919 % 300'000),
                              static_cast<char>('a' + number % 26));
      writer.write(bytes);
      expected += bytes;
      // A single byte right after a large piece, and before the next one, would land in the wrong
      // place if large pieces overtook what is still gathered in the buffer.
      if (number % 3 == 0) {
        writer.write("|");
        expected += "|";
      }
    }
    ASSERT_TRUE(writer.commit()) << writer.failure();
  }
  EXPECT_EQ(fileText("big.txt"), expected);

  // Stands after the ordering check, so that check runs even where no file size limit can be set.
  SKIP_WITHOUT_FILE_SIZE_LIMIT();
  writeFile("table.csv", "old");
  {
    const testing::FileSizeLimit fullDisk(1 << 20);
    AtomicFileWriter writer("table.csv");
    // Ten pieces make 3,000,000 bytes against a limit of 1,048,576, so the fourth piece already
    // crosses it. The write calls are not checked one by one; the commit has to report the
    // failure.
    for (int number = 0; number < 10; ++number) writer.write(std::string(300'000, 'x'));
    EXPECT_FALSE(writer.commit());
    ASSERT_NE(writer.failure(), std::nullopt);
    EXPECT_EQ(writer.failure()->cause, FailureCause::noSpace) << writer.failure();
  }
  EXPECT_EQ(fileText("table.csv"), "old");
  EXPECT_EQ(namesInWorkDir(), (std::vector<std::string>{"big.txt", "table.csv"}));
}

// Old files are set aside at once and removed later; a file kept aside keeps its bytes under
// the temporary name while its own name is replaced.
TEST(FileDisposal, SetsFilesAsideAndRemovesThemLater) {
  ScopedWorkDir workDir;
  writeFile("old.txt", "old");
  writeFile("kept.txt", "kept");
  {
    FileDisposal disposal;
    // Must come before the file is replaced, since afterwards the old bytes would no longer be
    // found under this name.
    disposal.keepAside("kept.txt");
    ASSERT_EQ(writeFileAtomically("kept.txt", "new"), std::nullopt);
    // The temporary name is not known here, so whatever is neither of the two known files must
    // hold the kept bytes.
    for (const auto& name : namesInWorkDir()) {
      if (name != "kept.txt" && name != "old.txt") {
        EXPECT_EQ(fileText(name), "kept") << name;
      }
    }
    disposal.removeAside();
    // The same object goes on working after removeAside. The old name is free at once, a missing
    // file is passed over, and by the end of the block nothing set aside is left.
    disposal.moveAside("old.txt");
    disposal.moveAside("missing.txt");
    EXPECT_FALSE(fileExists("old.txt"));
  }
  EXPECT_EQ(namesInWorkDir(), std::vector<std::string>{"kept.txt"});
  EXPECT_EQ(fileText("kept.txt"), "new");
}

TEST(AtomicFileWriter, ReportsFailures) {
  ScopedWorkDir workDir;
  fs::create_directory("sub dir");
  writeFile("sub dir/a.txt", "old");
  EXPECT_EQ(writeFileAtomically("sub dir/a.txt", "new"), std::nullopt);
  EXPECT_EQ(fileText("sub dir/a.txt"), "new");
  // No value means success, so these two must give one: the first target has no parent directory,
  // the second is itself a directory. The final listing shows that neither attempt left a file in
  // the work directory.
  EXPECT_NE(writeFileAtomically("missing/a.txt", "x"), std::nullopt);
  fs::create_directory("a directory");
  EXPECT_NE(writeFileAtomically("a directory", "x"), std::nullopt);
  EXPECT_TRUE(isDirectory("a directory"));
  EXPECT_EQ(namesInWorkDir(), (std::vector<std::string>{"a directory", "sub dir"}));
}

// Regression: every write failure was reported with the free-space hint, "Permission
// denied" included; the cause now comes from the system's error where the call failed.
TEST(AtomicFileWriter, FailuresTellTheirCause) {
  SKIP_WITHOUT_FILE_SIZE_LIMIT();
  struct Case {
    int error;
    FailureCause cause;
  };
  const Case cases[] = {
      {ENOSPC, FailureCause::noSpace},      {EFBIG, FailureCause::noSpace},
      {EACCES, FailureCause::noPermission}, {EPERM, FailureCause::noPermission},
      {EROFS, FailureCause::noPermission},  {ENAMETOOLONG, FailureCause::tooLong},
      {EEXIST, FailureCause::exists},       {EXDEV, FailureCause::linkRefused},
      {ENOENT, FailureCause::notFound},     {EISDIR, FailureCause::other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // EFBIG shares its cause with ENOSPC, which is why a file size limit can play the full disk in
    // these tests. The detail is the caller's text, a colon and the system's own message.
    const Failure failure = systemFailure("cannot create t.txt", c.error);
    EXPECT_EQ(failure.cause, c.cause);
    EXPECT_EQ(failure.detail, std::string("cannot create t.txt: ") + std::strerror(c.error));
  }
  EXPECT_EQ(otherFailure("cannot read t.txt").cause, FailureCause::other);

  ScopedWorkDir workDir;
  fs::create_directory("a directory");
  const auto intoADirectory = writeFileAtomically("a directory", "x");
  ASSERT_NE(intoADirectory, std::nullopt);
  EXPECT_EQ(intoADirectory->cause, FailureCause::other) << intoADirectory;
  EXPECT_EQ(writeFileAtomically("missing/a.txt", "x")->cause, FailureCause::notFound);
  // Set only now because it holds until the test ends and would also limit earlier writes. The
  // text below has 20 bytes against the 4 allowed.
  const testing::FileSizeLimit fullDisk(4);
  const auto tooBig = writeFileAtomically("big.txt", "more than four bytes");
  ASSERT_NE(tooBig, std::nullopt);
  EXPECT_EQ(tooBig->cause, FailureCause::noSpace) << tooBig;
}

TEST(Files, CopyAndRead) {
  ScopedWorkDir workDir;
  // The length is given because the bytes contain a NUL, at which a plain C string would end.
  const std::string bytes("a\r\n\0\xff", 5);
  writeFile("source.txt", bytes);
  writeFile("target.txt", "old");
  EXPECT_EQ(copyFile("source.txt", "target.txt"), std::nullopt);
  EXPECT_EQ(fileText("target.txt"), bytes);
  EXPECT_EQ(readWholeFile("target.txt"), bytes);
  EXPECT_EQ(fileSize("target.txt"), 5u);
  EXPECT_NE(copyFile("missing.txt", "target.txt"), std::nullopt);
  // A directory can be opened or named like a file but has no bytes to copy; like the missing
  // source, it must fail before the target is touched.
  EXPECT_NE(copyFile(".", "target.txt"), std::nullopt);
  EXPECT_EQ(fileText("target.txt"), bytes);
  EXPECT_FALSE(readWholeFile("missing.txt").has_value());
  EXPECT_FALSE(readWholeFile(".").has_value());
  EXPECT_FALSE(fileSize("missing.txt").has_value());
}

// Lines of a few megabytes, whose ends fall across the reader's buffer blocks.
TEST(LineReader, EndsLinesAcrossBufferBlocks) {
  ScopedWorkDir workDir;
  std::string content;
  std::vector<std::string> lines;
  std::uint32_t random = 99;
  const char* const ends[] = {"\r\n", "\n", "\r"};
  while (content.size() < (3u << 20)) {
    // A fixed seed makes each run build the same file. Unsigned arithmetic wraps without error,
    // and the higher bits choose a length of 0 to 299 and one of the three line ends.
    random = random * 1103515245u + 12345u;
    const std::string line((random >> 16) % 300, static_cast<char>('a' + random % 26));
    const char* end = ends[(random >> 8) % 3];
    // A lone CR before an empty line ended by LF would read as one CR LF.
    if (!content.empty() && content.back() == '\r' && line.empty()) {
      end = "\r";
    }
    content += line + end;
    lines.push_back(line);
  }
  writeFile("f.txt", content);
  EXPECT_EQ(readLines("f.txt"), lines);
}

// Parts of files copied in the kernel, whether or not the copy waits for the disk.
// The grid goes back to a row near the end and reads on past the last byte, frame after
// frame: every seek, within the buffer or not, before or after the end was met, reads the
// file's own bytes from there.
TEST(ByteReader, SeeksBackAfterReadingToTheEnd) {
  ScopedWorkDir workDir;
  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes += static_cast<char>('a' + i * 7 % 26);
  writeFile("f.txt", bytes);
  // One byte forces a refill for each character, 1000 divides the 3000 bytes evenly so that the
  // end falls on a block edge, and 65536 can hold the whole file.
  for (const std::size_t bufferSize :
       {std::size_t{1}, std::size_t{64}, std::size_t{1000}, std::size_t{1 << 16}}) {
    ByteReader in("f.txt", bufferSize);
    // Each offset is sought after the previous round met the end. 3000 is the file's size: seeking
    // there is allowed and reads nothing.
    for (const std::uint64_t offset : {2990u, 2500u, 2999u, 0u, 3000u, 1200u, 2990u}) {
      SCOPED_TRACE(std::to_string(bufferSize) + " bytes buffered, from " + std::to_string(offset));
      in.seek(offset);
      std::string read;
      for (int c = in.get(); c != EOF; c = in.get()) read.push_back(static_cast<char>(c));
      EXPECT_EQ(read, bytes.substr(offset));
      // Meeting the end must not move the position past the size, however often the end is read.
      EXPECT_EQ(in.position(), bytes.size());
      EXPECT_EQ(in.peek(), EOF);
    }
  }
}

TEST(Files, CopiesRangesOfLargeFiles) {
  ScopedWorkDir workDir;
  std::string bytes;
  // Long enough that copies and durable writes go to the disk in several steps.
  for (int i = 0; bytes.size() < (19u << 20); ++i) bytes += std::to_string(i) + ",";
  writeFile("source.txt", bytes);
  for (const Durability durability : {Durability::onDisk, Durability::noFlush}) {
    SCOPED_TRACE(durability == Durability::onDisk ? "on disk" : "no flush");
    EXPECT_EQ(copyFile("source.txt", "copy.txt", durability), std::nullopt);
    EXPECT_EQ(fileText("copy.txt"), bytes);
    AtomicFileWriter out("parts.txt", durability);
    out.write("head;");
    EXPECT_EQ(appendFileRange(out, "source.txt", 3, 2u << 20), std::nullopt);
    out.write(";middle;");
    // Starts at 7 and stops 10 bytes before the end, so the file's first and last bytes must not
    // slip in. The copy also has to follow the short text written just before it.
    EXPECT_EQ(appendFileRange(out, "source.txt", 7, bytes.size() - 17), std::nullopt);
    out.write(bytes);
    EXPECT_EQ(appendFileRange(out, "source.txt", bytes.size() - 10, 10), std::nullopt);
    // Asks for 11 bytes where 10 remain. The call reports a failure, but the 10 bytes it found
    // stay in the output and the writer can still commit, which is why the expected text ends with
    // the same 10 bytes twice.
    EXPECT_NE(appendFileRange(out, "source.txt", bytes.size() - 10, 11),
              std::nullopt);  // past the end
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(fileText("parts.txt"), "head;" + bytes.substr(3, 2u << 20) + ";middle;" +
                                         bytes.substr(7, bytes.size() - 17) + bytes +
                                         bytes.substr(bytes.size() - 10) +
                                         bytes.substr(bytes.size() - 10));
  }
}

TEST(Files, DirectoriesAndNames) {
  ScopedWorkDir workDir;
  EXPECT_EQ(currentDirectory(), fs::current_path().string());
  // Creates the missing parent as well. A plain file in the parent's place, as with "plain/sub"
  // below, makes it return false.
  EXPECT_TRUE(makeDirectory("wordmill/htm_in"));
  EXPECT_TRUE(makeDirectory("wordmill/htm_in"));  // already there
  writeFile("plain", "x");
  EXPECT_FALSE(makeDirectory("plain/sub"));
  writeFile("b.csv", "");
  // Only files are listed, so "wordmill" is absent, and the order is not relied on. A missing
  // directory gives an empty list, not an error.
  auto names = listFiles(".");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"b.csv", "plain"}));
  EXPECT_TRUE(listFiles("missing").empty());
  EXPECT_TRUE(fileExists("b.csv"));
  EXPECT_FALSE(fileExists("wordmill"));
  EXPECT_TRUE(isDirectory("wordmill"));
  removeFile("b.csv");
  removeFile("b.csv");  // a missing file is no error
  EXPECT_FALSE(fileExists("b.csv"));
}

}  // namespace
}  // namespace vorkal
