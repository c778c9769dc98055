// The game's text files, in the manner of the old run-time library's text files:
// open for reading, create for writing, read a line, read a number, write a line,
// write a number, close. Every step is checked as it returns and a failed step
// throws IoError with its code:
//   - a file that cannot be opened (or, when writing, cannot be replaced) is 103, and
//     so is anything in a file's place that is not a regular file (a folder, a named
//     pipe, a device), refused without waiting on it;
//   - a failure while reading, writing or closing an open file is the OS error code;
//     a write that the OS takes only in part is 101 (disk full), and a write beyond
//     the file-size limit is the OS code EFBIG (the limit's signal does not end the
//     game);
//   - a number line that holds no number is 106.
// The reader works on a byte source, so the game's files and a test's bytes in
// memory go through the same parser.
//
// The layer is split by job: the OS's file calls (OsFile, the records layer's own),
// the reader (TextReader.h), the writer (TextWriter.h) and the clean-up of temporary
// files left by killed saves (StaleTemporaryFiles.h). This header brings all three.
#pragma once
#include "records/StaleTemporaryFiles.h"
#include "records/TextReader.h"
#include "records/TextWriter.h"
