// SPDX-License-Identifier: GPL-3.0-or-later
// CDiskChangeWatch: notices open files that another program changed,
// replaced or deleted. A change to an unmodified document asks whether to
// read the file again; one to a modified document asks too, before anything
// else is done with it; a deleted file leaves the document modified, so
// that saving makes the file again. Save over a file changed since it was
// read asks first. The watch is QFileSystemWatcher's, with a look at every
// file's size and time whenever the program or a document window becomes
// active, for file systems that report nothing.
#pragma once

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QTimer>

#include "file/file_stamp.h"

class QWidget;

namespace lumbrel {

class CDocManager;
class CLumbrelDoc;

class CDiskChangeWatch : public QObject {
  Q_OBJECT

 public:
  CDiskChangeWatch(CDocManager* docs, QWidget* boxParent);

  // Watches exactly the open documents' files.
  void Track();
  // Looks at every open file soon, once no dialog is up.
  void CheckSoon(int delayMs = 0);
  // Before saving doc over its file: true to go on, false when the file
  // changed since it was read and the user cancelled.
  bool ConfirmOverwrite(CLumbrelDoc* doc);

 private:
  void CheckAll();
  void Check(CLumbrelDoc* doc);
  bool AskYesNo(const QString& text, bool yesByDefault);

  CDocManager* m_docs;
  QWidget* m_boxParent;
  QFileSystemWatcher m_watcher;
  QTimer m_check;
  bool m_checking = false;
  // What was on disk when the user was last told, so that one change is
  // asked about once.
  QHash<const CLumbrelDoc*, FileStamp> m_noticed;
};

}  // namespace lumbrel
