// The line archives over files. Reading goes through QFile; writing goes
// through QSaveFile, so the bytes reach the file only when Commit succeeds
// and a failed save leaves the old file whole.
#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>

#include "editor/html_text_file.h"

namespace lumbrel {

class FileLoadArchive : public LineArchive {
 public:
  bool Open(const QString& path);
  qint64 Size() const { return m_file.size(); }
  QString ErrorString() const { return m_file.errorString(); }

  bool IsLoading() const override { return true; }
  bool ReadString(std::string& line) override;
  void WriteString(std::string_view) override {}
  bool Good() const override { return m_good; }

 private:
  QFile m_file;
  bool m_good = true;
};

class FileStoreArchive : public LineArchive {
 public:
  bool Open(const QString& path);
  // Replaces the file with what was written; false if anything failed, and
  // then the old file is untouched.
  bool Commit();
  QString ErrorString() const { return m_error.isEmpty() ? m_file.errorString() : m_error; }

  bool IsLoading() const override { return false; }
  bool ReadString(std::string&) override { return false; }
  void WriteString(std::string_view bytes) override;
  bool Good() const override { return m_good; }

 private:
  QSaveFile m_file;
  QString m_error;
  bool m_good = true;
};

}  // namespace lumbrel
