/*
 * Checks how the framework's exceptions are thrown, described and released. They are thrown as
 * pointers, so each catch block calls Delete on what it caught, while exceptions built as locals
 * are left to their scope. The file exception tests follow an operating system error to its cause
 * and on to the message text, which MessageOf reads. The last test covers objects for which Delete
 * must not free anything.
 */
#include "mfc/exceptions.h"

#include <gtest/gtest.h>

#include <string>

#include "framework_exception.h"

namespace {

std::string MessageOf(CException& e) {
  char buffer[256];
  UINT help = 99;
  if (!e.GetErrorMessage(buffer, sizeof buffer, &help)) return "<none>";
  EXPECT_EQ(help, 0u);
  return buffer;
}

TEST(CFileException, ThrownWithCauseErrorAndName) {
  try {
    AfxThrowFileException(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, "DAT\\QOR.INI");
  } catch (CException* e) {
    // The runtime class is checked before the static_cast, which does no check of its own.
    ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
    auto* file = static_cast<CFileException*>(e);
    EXPECT_EQ(file->m_cause, CFileException::fileNotFound);
    EXPECT_EQ(file->m_lOsError, static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    EXPECT_STREQ(file->m_strFileName, "DAT\\QOR.INI");
    EXPECT_EQ(MessageOf(*e), "DAT\\QOR.INI was not found.");
    e->Delete();
  }
}

TEST(CFileException, OsErrorsMapToCauses) {
  struct Row {
    DWORD error;
    int cause;
  } rows[] = {
      {NO_ERROR, CFileException::none},
      {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
      {ERROR_PATH_NOT_FOUND, CFileException::badPath},
      {ERROR_INVALID_NAME, CFileException::badPath},
      {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
      {ERROR_ACCESS_DENIED, CFileException::accessDenied},
      {ERROR_INVALID_HANDLE, CFileException::invalidFile},
      {ERROR_WRITE_FAULT, CFileException::hardIO},
      {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
      {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
      {ERROR_DISK_FULL, CFileException::diskFull},
      {ERROR_HANDLE_EOF, CFileException::endOfFile},
      {ERROR_NOT_SUPPORTED, CFileException::genericException},
  };
  // ERROR_NOT_SUPPORTED stands for an error with no cause of its own, which becomes
  // genericException.
  for (const Row& r : rows) {
    EXPECT_EQ(CFileException::OsErrorToException(static_cast<LONG>(r.error)), r.cause) << r.error;
  }
  EXPECT_EQ(CFileException::generic, CFileException::genericException);
}

TEST(CFileException, ThrowOsErrorThrowsOnlyForAnError) {
  // Outside the try block, so an exception here would fail the test.
  CFileException::ThrowOsError(0, "x");  // nothing to report
  try {
    CFileException::ThrowOsError(static_cast<LONG>(ERROR_ACCESS_DENIED), "locked.dat");
    ADD_FAILURE() << "nothing thrown";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::accessDenied);
    EXPECT_EQ(MessageOf(*e), "Access to locked.dat was denied.");
    e->Delete();
  }
}

TEST(CFileException, MessagesNameAnUnnamedFileAndFitTheBuffer) {
  CFileException unnamed(CFileException::fileNotFound);
  EXPECT_EQ(MessageOf(unnamed), "An unnamed file was not found.");
  CFileException denied(CFileException::accessDenied);
  EXPECT_EQ(MessageOf(denied), "Access to an unnamed file was denied.");

  char small[8];
  // Eight bytes hold seven characters and the terminator. A message cut short still counts as
  // success; only a size of 0 or a null buffer gives FALSE.
  EXPECT_TRUE(unnamed.GetErrorMessage(small, sizeof small));
  EXPECT_STREQ(small, "An unna");
  EXPECT_FALSE(unnamed.GetErrorMessage(small, 0));
  EXPECT_FALSE(unnamed.GetErrorMessage(nullptr, 10));
}

TEST(CException, DeleteHonoursAutoDelete) {
  // The memory exception is a static: deleting it is a no-op, and throwing it twice gives the same object.
  CException* first = nullptr;
  CException* second = nullptr;
  try {
    AfxThrowMemoryException();
  } catch (CException* e) {
    first = e;
    EXPECT_EQ(MessageOf(*e), "Out of memory.");
    e->Delete();
  }
  try {
    // Caught by its own type this time, where the first was caught through the base class.
    AfxThrowMemoryException();
  } catch (CMemoryException* e) {
    second = e;
    e->Delete();
  }
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(first, second);

  // A plain exception has no message.
  CException plain(FALSE);
  // Filled beforehand to show that the buffer is emptied even though the call answers FALSE.
  char buffer[16] = "stale";
  EXPECT_FALSE(plain.GetErrorMessage(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "");
  plain.Delete();  // made without auto-delete: stays a valid object

  // The exception thrown is of a derived class, and asking for its base CException must match it
  // too.
  EXPECT_TRUE(qor::test::ThrowsFrameworkException(RUNTIME_CLASS(CException), [] { AfxThrowInvalidArgException(); }));
}

}  // namespace
