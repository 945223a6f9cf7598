// SPDX-License-Identifier: GPL-3.0-or-later
// CLumbrelDoc: one HTML file being edited. It keeps no text of its own: the
// text, and with it the modified flag, live in the text control of its first
// view (the view created with it). Loading and saving go through that view.
// Further views on the same document show and edit the same text.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "file/encoding_detector.h"
#include "editor/ui/entered_text_marks.h"
#include "editor/ui/file_archive.h"
#include "file/file_stamp.h"
#include "editor/charset_label.h"
#include "editor/edit_surface.h"
#include "editor/line_ends.h"
#include "editor/text_encoding.h"

namespace lumbrel {

class CLumbrelView;

class CLumbrelDoc : public QObject {
  Q_OBJECT

 public:
  explicit CLumbrelDoc(QObject* parent = nullptr);
  ~CLumbrelDoc() override;

  // A character the document's encoding cannot hold, where Save met it.
  struct Unencodable {
    std::string character;  // its UTF-8 bytes, or the one byte that is not UTF-8
    Line line = 0;          // from 1
  };

  // What a load or save came to; on failure, a message for the user, or
  // for a save stopped by a character the encoding cannot hold, that
  // character (and no message: the caller asks the user).
  struct FileResult {
    bool ok = true;
    QString message;
    std::optional<Unencodable> unencodable;
    // For a page kept as bytes: the first character entered into it, which
    // would be written as UTF-8 beside the page's own bytes.
    std::optional<Unencodable> entered;
    explicit operator bool() const { return ok; }
  };

  // The open sequence: modified, then (if the file is not empty) its lines
  // through the first view, then not modified. A file too large for the text
  // control is refused before anything is read. On failure the text is as it
  // was and the caller should abandon the document. On success the path and
  // title become the file's.
  FileResult Load(const QString& path);
  // Writes the first view's text to path in the document's encoding. On
  // success the modified flag is cleared and the path and title become the
  // file's; on failure the old file is whole (or, where its bytes could not
  // be put back, the message names the safe copy that holds them) and the
  // document stays modified. Nothing is written when a character does not
  // fit the encoding.
  FileResult Save(const QString& path);
  // Reads the document's file again in the given encoding, which then is
  // the document's. Refused when the bytes do not come back the same from
  // it, and failing as a load does; either way the text, its styles and
  // undo history, the selection, the modified flag and the encoding stay as
  // they were.
  FileResult ReloadAs(const TextEncoding& encoding);
  // Whether ReloadAs would take the file as it is now: the same checks,
  // with nothing in the document changed. Asked before the user is asked
  // to drop changes, so that a refusal never follows a yes.
  FileResult CheckReopenAs(const TextEncoding& encoding) const;

  // How the file's bytes are read and written: decided on load, UTF-8 for
  // a new document, changed by the user.
  const TextEncoding& GetEncoding() const { return m_encoding; }
  void SetEncoding(const TextEncoding& encoding);

  // How the text's line ends are written: decided on load (LF when every
  // line end of the file was LF; AsIs for a file opened as its bytes), CR LF
  // for a new document, changed by the user. Inside, lines end CR LF
  // whatever the mode, but for AsIs.
  LineEndMode GetLineEndMode() const { return m_lineEnds; }
  void SetLineEndMode(LineEndMode mode);

  // The characters entered into a page kept as bytes are to be written as
  // they are: the next save does not stop at them.
  void KeepEnteredText();

  // The edit that makes the page's own charset labels name `encoding`, for
  // a save that changes the document's encoding; nullopt when the page
  // declares none (it is left without one) or they name it already.
  std::optional<LabelEdit> LabelEditFor(const TextEncoding& encoding) const;
  // Makes the edit in the first view's text as one undoable change; the
  // selection stays on the text it was on.
  void ApplyLabelEdit(const LabelEdit& edit);

  // The file as it was when last loaded or saved; what is on disk now
  // differs when another program changed, replaced or deleted it since.
  const FileStamp& DiskStamp() const { return m_diskStamp; }

  // The first view's modified flag; false without a view.
  bool IsModified() const;
  // Sets the first view's modified flag; nothing without a view.
  void SetModifiedFlag(bool modified = true);

  const QString& GetPathName() const { return m_path; }
  // Also sets the title to the file's name.
  void SetPathName(const QString& path);
  const QString& GetTitle() const { return m_title; }
  void SetTitle(const QString& title);

  // The views, the first one first. Views add and remove themselves.
  const std::vector<CLumbrelView*>& GetViews() const { return m_views; }
  CLumbrelView* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }
  void AddView(CLumbrelView* view);
  void RemoveView(CLumbrelView* view);

 signals:
  // The text changed, through any view.
  void textChanged();
  // The modified state changed (typing, undo, load, save, SetModifiedFlag).
  void modifiedChanged(bool modified);
  void titleChanged(const QString& title);
  void pathNameChanged(const QString& path);
  // The encoding or the line-end mode changed.
  void encodingChanged();
  // A view came or went (the first view may be another now).
  void viewsChanged();
  // The last view went away; the document has no text any more.
  void lastViewRemoved();

 private:
  void CheckModified();
  // Puts the text into the first view as a load does; the modified flag is
  // the caller's.
  FileResult PutText(TextPieces text, LineEndMode lineEnds, const QString& path);
  // The same for a text that is the file's bytes into an empty first view,
  // handed to the control a piece at a time.
  FileResult PutFileBytes(DecodedText& decoded, const QString& path);

  std::vector<CLumbrelView*> m_views;
  QString m_path;
  QString m_title;
  bool m_lastModified = false;
  FileStamp m_diskStamp;
  TextEncoding m_encoding = kUtf8;
  QPointer<EnteredTextMarks> m_entered;  // in the first view's control, which owns it
  LineEndMode m_lineEnds = LineEndMode::CrLf;
};

}  // namespace lumbrel
