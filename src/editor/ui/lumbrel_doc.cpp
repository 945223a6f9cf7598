// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ui/lumbrel_doc.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <utility>

#include "editor/encoding_signs.h"
#include "app/res_qt.h"
#include "editor/text_archive.h"
#include "file/encoding_converter.h"
#include "file/encoding_detector.h"
#include "file/shift_jis_codes.h"
#include "editor/ui/file_archive.h"
#include "file/file_stamp.h"
#include "editor/ui/lumbrel_view.h"
#include "editor/ui/styles_set_aside.h"

namespace lumbrel {

namespace {

// The messages of a failed open or save; %1 is the file's path.
constexpr ProgramText kOpenFailed = ProgramText::OpenFailed;
constexpr ProgramText kReadFailed = ProgramText::ReadFailed;
constexpr ProgramText kTooLarge = ProgramText::TooLarge;
// A failed in-place save whose old bytes could not be written back names
// the safe copy that holds them.
constexpr ProgramText kSaveFailed = ProgramText::SaveFailed;
constexpr ProgramText kSaveFailedCopyKept = ProgramText::SaveFailedCopyKept;
// A save in place refused because the safe copy had nowhere to go; %2 is
// the folder for safe copies.
constexpr ProgramText kSaveFailedNoCopy = ProgramText::SaveFailedNoCopy;
// The new bytes are in the file, but the disk did not confirm it.
constexpr ProgramText kSaveUnconfirmed = ProgramText::SaveUnconfirmed;

CLumbrelDoc::FileResult Failure(ProgramText text, const QString& path, const QString& reason = {},
                                const QString& copy = {}) {
  QString message = ProgramQText(text, {QDir::toNativeSeparators(path), QDir::toNativeSeparators(copy)});
  // The system's own words for the cause (disk full, no permission, ...).
  if (!reason.isEmpty()) message += QLatin1Char('\n') + ProgramQText(ProgramText::SystemReason, {reason});
  return {false, message, std::nullopt, std::nullopt};
}

CLumbrelDoc::FileResult NotInEncoding(const QString& path, const TextEncoding& encoding) {
  return {false,
          ProgramQText(ProgramText::NotInEncoding,
                       {QDir::toNativeSeparators(path), QString::fromStdString(DisplayName(encoding))}),
          std::nullopt, std::nullopt};
}

// A file opened as its bytes keeps its line ends as they are.
LineEndMode LineEndModeFor(const DecodedText& decoded) {
  return decoded.encoding.IsBytes() ? LineEndMode::AsIs : LineEndModeOf(decoded.text);
}

}  // namespace

CLumbrelDoc::CLumbrelDoc(QObject* parent) : QObject(parent) {}

CLumbrelDoc::~CLumbrelDoc() = default;

CLumbrelDoc::FileResult CLumbrelDoc::Load(const QString& path) {
  FileLoadArchive ar;
  if (!ar.Open(path)) return Failure(kOpenFailed, path);
  CLumbrelView* view = GetFirstView();
  // Refused before reading: a text is never cut to fit the control.
  const qint64 limit = view ? view->GetSurface().GetTextLimit() : kTextLimit;
  if (ar.Size() > limit) return Failure(kTooLarge, path);

  // Taken before reading, of the file read: a change made while it is read
  // shows later.
  const FileStamp stamp = ar.Stamp();
  const bool wasModified = IsModified();
  SetModifiedFlag(true);
  // An empty file is not read at all; one read again over a text empties it.
  if (view && ar.Size() == 0 && view->GetSurface().GetTextLength() > 0) view->GetSurface().SetText({});
  DecodedText decoded{kUtf8, {}};
  LineEndMode lineEnds = LineEndMode::CrLf;
  if (view && ar.Size() > 0) {
    TextPieces bytes;
    if (!ar.ReadAll(bytes)) {
      SetModifiedFlag(wasModified);
      return Failure(kReadFailed, path);
    }
    decoded = DetectAndDecode(std::move(bytes), static_cast<std::size_t>(limit));
    lineEnds = LineEndModeFor(decoded);
    if (const FileResult put = PutFileBytes(decoded, path); !put) {
      SetModifiedFlag(wasModified);
      return put;
    }
  }
  SetModifiedFlag(false);
  SetEncoding(decoded.encoding);
  SetLineEndMode(lineEnds);
  SetPathName(path);
  m_diskStamp = stamp;
  return {};
}

CLumbrelDoc::FileResult CLumbrelDoc::PutFileBytes(DecodedText& decoded, const QString& path) {
  CEditSurface& s = GetFirstView()->GetSurface();
  // Only where the text is the file's bytes, and an empty text is all a
  // failure has to leave behind: otherwise it goes in as it is.
  const bool asIs = decoded.encoding.IsBytes();
  const LineEndMode lineEnds = LineEndModeFor(decoded);
  const bool filesBytes = decoded.encoding == kUtf8 || asIs;
  if (!filesBytes || s.GetTextLength() > 0 || s.CanUndo()) return PutText(std::move(decoded.text), lineEnds, path);
  const std::size_t size = asIs ? decoded.text.size() : LoadedSize(decoded.text);
  if (size > static_cast<std::size_t>(s.GetTextLimit())) return Failure(kTooLarge, path);
  // Each piece is let go as soon as the control has it, so the text is
  // never held twice; reading the file again costs more than it saves.
  s.TakeText(size, [&](std::string& piece) {
    if (decoded.text.Pieces().empty()) return false;
    piece = decoded.text.PopFront();
    if (!asIs) piece = WithCrLf(std::move(piece));
    return true;
  });
  s.SetModify(false);
  return FileResult{};
}

CLumbrelDoc::FileResult CLumbrelDoc::PutText(TextPieces text, LineEndMode lineEnds, const QString& path) {
  if (lineEnds == LineEndMode::AsIs) {
    // The file's bytes as they are: no line gains a line end.
    CEditSurface& s = GetFirstView()->GetSurface();
    if (text.size() > static_cast<std::size_t>(s.GetTextLimit())) return Failure(kTooLarge, path);
    s.TakeText(std::move(text));
    s.SetModify(false);
    return {};
  }
  TextLoadArchive lines(std::move(text));
  switch (GetFirstView()->Serialize(lines)) {
    case LoadResult::Loaded:
      return {};
    case LoadResult::TooLarge:
      return Failure(kTooLarge, path);
    case LoadResult::ReadFailed:
      break;
  }
  return Failure(kReadFailed, path);
}

CLumbrelDoc::FileResult CLumbrelDoc::ReloadAs(const TextEncoding& encoding) {
  CLumbrelView* view = GetFirstView();
  if (!view || m_path.isEmpty()) return {};
  FileLoadArchive ar;
  if (!ar.Open(m_path)) return Failure(kOpenFailed, m_path);
  if (ar.Size() > view->GetSurface().GetTextLimit()) return Failure(kTooLarge, m_path);
  const FileStamp stamp = ar.Stamp();
  // The old text is kept until the new one is wholly in, but its styles
  // make room for it: they come back exactly as they were if it does not.
  StylesSetAside oldStyles(view->GetEdit());
  TextPieces bytes;
  if (!ar.ReadAll(bytes)) return Failure(kReadFailed, m_path);
  // From here on the pieces hold the text.
  // Shift_JIS keeps the file's own codes for characters that have two.
  const TextEncoding withCodes = WithFileCodes(encoding, bytes);
  if (!DecodeInPlace(bytes, withCodes)) return NotInEncoding(m_path, encoding);
  const LineEndMode lineEnds = encoding.IsBytes() ? LineEndMode::AsIs : LineEndModeOf(bytes);
  const bool wasModified = IsModified();
  SetModifiedFlag(true);
  if (FileResult put = PutText(std::move(bytes), lineEnds, m_path); !put) {
    SetModifiedFlag(wasModified);
    return put;
  }
  oldStyles.Forget();
  SetModifiedFlag(false);
  SetEncoding(withCodes);
  SetLineEndMode(lineEnds);
  m_diskStamp = stamp;
  return {};
}

CLumbrelDoc::FileResult CLumbrelDoc::CheckReopenAs(const TextEncoding& encoding) const {
  CLumbrelView* view = GetFirstView();
  if (!view || m_path.isEmpty()) return {};
  FileLoadArchive ar;
  if (!ar.Open(m_path)) return Failure(kOpenFailed, m_path);
  if (ar.Size() > view->GetSurface().GetTextLimit()) return Failure(kTooLarge, m_path);
  TextPieces bytes;
  if (!ar.ReadAll(bytes)) return Failure(kReadFailed, m_path);
  if (!DecodeInPlace(bytes, WithFileCodes(encoding, bytes))) return NotInEncoding(m_path, encoding);
  return {};
}

CLumbrelDoc::FileResult CLumbrelDoc::Save(const QString& path) {
  // Encoded in full before the file is touched: a character the encoding
  // cannot hold stops the save with the old file as it was.
  CLumbrelView* view = GetFirstView();
  if (m_encoding.IsBytes() && m_entered && view) {
    const std::string_view whole = view->GetSurface().TextView();
    if (const auto e = m_entered->First(whole)) {
      const auto line = static_cast<Line>(std::count(whole.begin(), whole.begin() + e->pos, '\n') + 1);
      return FileResult{false, {}, std::nullopt, Unencodable{e->character, line}};
    }
  }
  TextStoreArchive lines;
  if (view) view->Serialize(lines);
  // Lines are counted at LF, so a stop names the same line in either mode.
  std::string text = ForLineEndMode(lines.TakeText(), m_lineEnds);
  auto stopAt = [&](std::size_t at, std::string character) {
    at = std::min(at, text.size());
    const auto line = static_cast<Line>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1);
    return FileResult{false, {}, Unencodable{std::move(character), line}, std::nullopt};
  };
  // Bytes that are no text (pasted as bytes) would be written beside the
  // text's encoding into a file that then holds two; only a document kept
  // as bytes writes them.
  if (!m_encoding.IsBytes()) {
    if (const Utf8Check check = CheckUtf8(text); !check.valid) return stopAt(check.strayAt, text.substr(check.strayAt, 1));
  }
  const EncodedText encoded = Encode(text, m_encoding);
  if (encoded.unencodable) return stopAt(encoded.unencodable->offset, encoded.unencodable->character);
  FileStoreArchive ar;
  if (!ar.Open(path)) {
    if (ar.NoSafeCopy()) return Failure(kSaveFailedNoCopy, path, ar.ErrorString(), SafeCopyFolder());
    return Failure(kSaveFailed, path, ar.ErrorString());
  }
  ar.WriteString(encoded.bytes);
  if (!ar.Commit()) {
    if (ar.RenamedUnconfirmed()) {
      // The file holds this text: it is the document's file, still modified.
      SetPathName(path);
      m_diskStamp = ar.Stamp();
      return Failure(kSaveUnconfirmed, path, ar.ErrorString());
    }
    if (ar.NoSafeCopy()) return Failure(kSaveFailedNoCopy, path, ar.ErrorString(), SafeCopyFolder());
    if (!ar.KeptCopy().isEmpty()) return Failure(kSaveFailedCopyKept, path, ar.ErrorString(), ar.KeptCopy());
    return Failure(kSaveFailed, path, ar.ErrorString());
  }
  SetModifiedFlag(false);
  SetPathName(path);
  // From the descriptor written: a rewrite the moment after is not ours.
  m_diskStamp = ar.Stamp();
  return {};
}

void CLumbrelDoc::SetEncoding(const TextEncoding& encoding) {
  if (encoding == m_encoding) return;
  m_encoding = encoding;
  if (m_entered) m_entered->SetMarking(m_encoding.IsBytes());
  emit encodingChanged();
}

void CLumbrelDoc::KeepEnteredText() {
  if (m_entered) m_entered->Forget();
}

std::optional<LabelEdit> CLumbrelDoc::LabelEditFor(const TextEncoding& encoding) const {
  CLumbrelView* view = GetFirstView();
  if (!view) return std::nullopt;
  return RelabelFor(view->GetSurface().TextView(), encoding);
}

void CLumbrelDoc::ApplyLabelEdit(const LabelEdit& edit) {
  CLumbrelView* view = GetFirstView();
  if (!view) return;
  CEditSurface& s = view->GetSurface();
  const Selection was = s.GetSel();
  const auto from = static_cast<Position>(edit.offset);
  const auto to = static_cast<Position>(edit.offset + edit.length);
  const auto grown = static_cast<Position>(edit.text.size()) - (to - from);
  auto moved = [&](Position p) { return p >= to ? p + grown : std::min(p, from); };
  // One label keeps the colour the old one had; an edit over the markup
  // between two is coloured again with the rest.
  s.SetSel(from, to);
  s.ReplaceSel(edit.text, true);
  if (edit.labels > 1) view->GetEdit().RecolorAll();
  s.SetSel(moved(was.start), moved(was.end));
}

void CLumbrelDoc::SetLineEndMode(LineEndMode mode) {
  if (mode == m_lineEnds) return;
  m_lineEnds = mode;
  emit encodingChanged();
}

bool CLumbrelDoc::IsModified() const {
  CLumbrelView* view = GetFirstView();
  return view && view->GetSurface().GetModify();
}

void CLumbrelDoc::SetModifiedFlag(bool modified) {
  if (CLumbrelView* view = GetFirstView()) view->GetSurface().SetModify(modified);
  CheckModified();
}

void CLumbrelDoc::SetPathName(const QString& path) {
  if (path != m_path) {
    m_path = path;
    emit pathNameChanged(m_path);
  }
  SetTitle(QFileInfo(path).fileName());
}

void CLumbrelDoc::SetTitle(const QString& title) {
  if (title == m_title) return;
  m_title = title;
  emit titleChanged(m_title);
}

void CLumbrelDoc::AddView(CLumbrelView* view) {
  if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end()) return;
  m_views.push_back(view);
  if (m_views.size() == 1 && !m_entered) {
    m_entered = new EnteredTextMarks(view->GetEdit());
    m_entered->SetMarking(m_encoding.IsBytes());
  }
  // Views of one document share its text, so any view's notice will do.
  connect(&view->GetEdit(), &QsciScintilla::modificationChanged, this, &CLumbrelDoc::CheckModified);
  connect(&view->GetEdit(), &QsciScintilla::textChanged, this, &CLumbrelDoc::CheckModified);
  connect(&view->GetEdit(), &QsciScintilla::textChanged, this, &CLumbrelDoc::textChanged);
  CheckModified();
  emit viewsChanged();
}

void CLumbrelDoc::RemoveView(CLumbrelView* view) {
  auto it = std::find(m_views.begin(), m_views.end(), view);
  if (it == m_views.end()) return;
  m_views.erase(it);
  disconnect(&view->GetEdit(), nullptr, this, nullptr);
  CheckModified();
  emit viewsChanged();
  if (m_views.empty()) emit lastViewRemoved();
}

void CLumbrelDoc::CheckModified() {
  const bool modified = IsModified();
  if (modified == m_lastModified) return;
  m_lastModified = modified;
  emit modifiedChanged(modified);
}

}  // namespace lumbrel
