// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/doc_manager.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>

#include "app/app_name.h"
#include "app/child_frame.h"
#include "app/disk_change_watch.h"
#include "app/encoding_prompts.h"
#include "app/main_frame.h"
#include "app/recent_file_list.h"
#include "app/recovery_journals.h"
#include "app/res_qt.h"
#include "editor/ui/lumbrel_doc.h"
#include "editor/ui/lumbrel_view.h"
#include "file/new_file_name.h"
#include "insert/ui/app_message_box.h"
#include "res/command_table.h"

namespace lumbrel {

namespace {

// Runs a document from creation to close. A new or opened document passes through CreateDocument,
// CreateFrame and ShowFrame in that order, with its text loaded or its name set before ShowFrame.
// Saves end in SaveDocument, which tries again after each choice the user makes until the file is
// written, the save fails or the user cancels. Each window holds a callback that may ask before
// closing; code that has already asked, or must not ask, clears it first. The list of open
// documents serves both the search for an already open file and the save question asked for all of
// them.
QStringList NameFilters() {
  return {Str(DocString(DocField::FilterName)), ProgramQText(ProgramText::AllFilesFilter)};
}

void MakeCurrentDirectoryOf(const QString& file) { QDir::setCurrent(QFileInfo(file).absolutePath()); }

// The canonical path resolves symbolic links and dot segments, so two spellings of one file match.
// It is empty for a file that does not exist; without the check on that, two missing files would
// count as the same one.
bool SameFile(const QString& a, const QString& b) {
  const QString ca = QFileInfo(a).canonicalFilePath();
  return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

}  // namespace

CDocManager::CDocManager(CMainFrame* frame, CRecentFileList* recent, std::string dataDir, QObject* parent)
    : QObject(parent),
      m_frame(frame),
      m_recent(recent),
      m_dataDir(std::move(dataDir)),
      m_watch(new CDiskChangeWatch(this, frame)) {
  if (m_recent) m_frame->SetRecentFiles(m_recent->Files());
  connect(m_frame->MdiArea(), &QMdiArea::subWindowActivated, m_watch, [this] { m_watch->CheckSoon(); });
}

CDocManager::~CDocManager() = default;

// The signals are connected before the caller sets a title, path or text, so the first change
// already reaches the captions and the disk watch. A document made before SetJournals gets no
// journal.
CLumbrelDoc* CDocManager::CreateDocument() {
  auto* doc = new CLumbrelDoc(this);
  m_docs.append(doc);
  if (m_journals) m_journals->Track(doc);
  connect(doc, &CLumbrelDoc::titleChanged, this, [this, doc] { UpdateCaptions(doc); });
  connect(doc, &CLumbrelDoc::pathNameChanged, m_watch, [this] { m_watch->Track(); });
  connect(doc, &CLumbrelDoc::encodingChanged, m_frame, &CMainFrame::UpdateCommandUI);
  // The document leaves the list first, so that ActivateOpen and SaveAllModified cannot find it
  // while it waits to be deleted. Deletion is deferred because the document is the sender of this
  // signal and is still running its own code.
  connect(doc, &CLumbrelDoc::lastViewRemoved, this, [this, doc] {
    m_docs.removeOne(doc);
    doc->deleteLater();
    m_watch->Track();
  });
  return doc;
}

CChildFrame* CDocManager::CreateFrame(CLumbrelDoc* doc) {
  auto* view = new CLumbrelView(doc, nullptr, m_dataDir);
  auto* child = new CChildFrame(view);
  // With two windows on a document FramesOf gives 2 and the close goes ahead unasked; with one
  // left, SaveModified decides, and its false keeps the window open.
  child->SetCanClose([this](CChildFrame* frame) {
    CLumbrelDoc* d = frame->GetView()->GetDocument();
    // Only the document's last window asks.
    return !d || FramesOf(d).size() > 1 || SaveModified(d);
  });
  // The other windows are renumbered once this one is gone: of ":1" and ":2", the one that stays
  // loses its suffix. The widget is no longer a CChildFrame at this point, so the cast in FramesOf
  // skips it. The document may have gone before the window, hence the QPointer.
  connect(child, &QObject::destroyed, this, [this, doc = QPointer<CLumbrelDoc>(doc)] {
    if (doc) UpdateCaptions(doc);
  });
  m_frame->AddChild(child);
  return child;
}

// Built anew from the MDI area at each call, so no second list has to be kept in step. The area
// lists its windows in creation order, so the front one is the oldest.
QList<CChildFrame*> CDocManager::FramesOf(CLumbrelDoc* doc) const {
  QList<CChildFrame*> frames;
  for (QMdiSubWindow* w : m_frame->MdiArea()->subWindowList()) {
    auto* child = qobject_cast<CChildFrame*>(w);
    if (child && child->GetView() && child->GetView()->GetDocument() == doc) frames.append(child);
  }
  return frames;
}

void CDocManager::UpdateCaptions(CLumbrelDoc* doc) {
  const QList<CChildFrame*> frames = FramesOf(doc);
  for (CChildFrame* f : frames) {
    QString caption = doc->GetTitle();
    // Several windows on one document are numbered.
    if (frames.size() > 1) {
      const auto& views = doc->GetViews();
      const auto it = std::find(views.begin(), views.end(), f->GetView());
      // The number is the view's place in the document's view list, counted from 1: the view at
      // index 2 gives ":3".
      caption += QStringLiteral(":%1").arg(it - views.begin() + 1);
    }
    f->setWindowTitle(caption);
  }
  m_frame->UpdateFrameTitle();
}

CLumbrelDoc* CDocManager::OnFileNew() {
  CLumbrelDoc* doc = CreateDocument();
  CChildFrame* child = CreateFrame(doc);
  // The counter only goes up, so a number is not used again after its document is closed. The
  // modified flag is cleared after this, so that an untouched new document closes without a
  // question.
  doc->SetTitle(Str(DocString(DocField::DocName)) + QString::number(++m_untitledCount));
  doc->SetModifiedFlag(false);
  ShowFrame(child);
  return doc;
}

// Call this once the text and path are in place: the view's first update works on what the
// document holds, and the caption is set before the window appears.
void CDocManager::ShowFrame(CChildFrame* child) {
  child->GetView()->OnInitialUpdate();
  UpdateCaptions(child->GetView()->GetDocument());
  child->show();
  child->GetView()->setFocus();
  m_frame->UpdateCommandUI();
}

CLumbrelDoc* CDocManager::ActivateOpen(const QString& path) {
  for (CLumbrelDoc* doc : m_docs) {
    const QString& open = doc->GetPathName();
    // The plain comparison comes first because it also matches a document whose file is not on
    // disk yet, which SameFile cannot. Untitled documents have no path and are passed over.
    if (!open.isEmpty() && (open == path || SameFile(open, path))) {
      if (auto frames = FramesOf(doc); !frames.isEmpty()) m_frame->MdiArea()->setActiveSubWindow(frames.front());
      return doc;
    }
  }
  return nullptr;
}

CLumbrelDoc* CDocManager::OpenDocumentFile(const QString& path) {
  if (CLumbrelDoc* open = ActivateOpen(QFileInfo(path).absoluteFilePath())) return open;
  CLumbrelDoc* doc = CreateDocument();
  CChildFrame* child = CreateFrame(doc);
  // The window exists before the load, so a failure has to take it away again.
  const CLumbrelDoc::FileResult result = doc->Load(QFileInfo(path).absoluteFilePath());
  if (!result) {
    // Abandon the half-made window without the save question.
    child->SetCanClose(nullptr);
    child->close();
    ShowError(result.message);
    m_frame->UpdateCommandUI();
    return nullptr;
  }
  ShowFrame(child);
  AddToRecent(doc->GetPathName());
  return doc;
}

CLumbrelDoc* CDocManager::OpenCommandLineFile(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  // Whatever is not a file still to be made goes the usual way, so a path that cannot be opened is
  // reported there.
  if (!NamesNewFile(QFile::encodeName(absolute).toStdString())) return OpenDocumentFile(absolute);
  if (CLumbrelDoc* open = ActivateOpen(absolute)) return open;
  CLumbrelDoc* doc = CreateDocument();
  CChildFrame* child = CreateFrame(doc);
  doc->SetPathName(absolute);
  doc->SetModifiedFlag(false);
  ShowFrame(child);
  return doc;
}

void CDocManager::ReloadDocument(CLumbrelDoc* doc) {
  const CLumbrelDoc::FileResult result = doc->Load(doc->GetPathName());
  if (!result) ShowError(result.message);
  // The new text is coloured as an opened file's is (views share one text).
  if (CLumbrelView* view = doc->GetFirstView()) view->OnInitialUpdate();
  m_frame->UpdateCommandUI();
}

void CDocManager::OnFileOpen() {
  const QString path = PromptOpenFileName();
  if (!path.isEmpty()) OpenDocumentFile(path);
}

void CDocManager::OpenRecentFile(int index) {
  if (!m_recent || index < 0 || index >= m_recent->Files().size()) return;
  // A copy, because a successful open reorders or extends the list through AddToRecent.
  const QString path = m_recent->Files()[index];
  if (!OpenDocumentFile(path)) {
    // A recent file that cannot be opened leaves the list.
    m_recent->Remove(index);
    m_frame->SetRecentFiles(m_recent->Files());
  }
}

QString CDocManager::PromptOpenFileName() {
  QFileDialog dialog(m_frame, ProgramQText(ProgramText::OpenDialogTitle), QDir::currentPath());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(NameFilters());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString path = dialog.selectedFiles().front();
  // The dialogs start in the current directory, so the next one opens where this file was chosen.
  MakeCurrentDirectoryOf(path);
  return path;
}

QString CDocManager::PromptSaveFileName(const QString& proposed) {
  QFileDialog dialog(m_frame, ProgramQText(ProgramText::SaveAsDialogTitle), QDir::currentPath());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(NameFilters());
  // DoSaveAs appends the same string whole to a bare title, so it starts with the dot, which is
  // cut off here: ".abc" would give "abc".
  dialog.setDefaultSuffix(Str(DocString(DocField::FilterExt)).mid(1));
  dialog.selectFile(proposed);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString path = dialog.selectedFiles().front();
  MakeCurrentDirectoryOf(path);
  return path;
}

bool CDocManager::DoSaveAs(CLumbrelDoc* doc) {
  QString proposed = doc->GetPathName();
  if (proposed.isEmpty()) {
    proposed = doc->GetTitle();
    // A title that already has a dot anywhere is taken to carry its extension and is proposed
    // unchanged.
    if (!proposed.contains(QLatin1Char('.'))) proposed += Str(DocString(DocField::FilterExt));
  }
  const QString path = PromptSaveFileName(proposed);
  if (path.isEmpty() || !SaveDocument(doc, path)) return false;
  AddToRecent(doc->GetPathName());
  UpdateCaptions(doc);
  return true;
}

// A document without a path goes to the save dialog, which by default asks itself before an
// existing file is replaced. One with a path passes ConfirmOverwrite instead, and a refusal there
// ends the save before anything is written.
bool CDocManager::DoFileSave(CLumbrelDoc* doc) {
  if (doc->GetPathName().isEmpty()) return DoSaveAs(doc);
  if (!m_watch->ConfirmOverwrite(doc)) return false;
  return SaveDocument(doc, doc->GetPathName());
}

// Each round returns or changes the document so that the next Save can get past what stopped this
// one. For a Shift_JIS page with a character that encoding lacks, the first Save names the
// character, the user accepts UTF-8, and the second Save writes the file. A later round may stop
// on something else and ask again.
bool CDocManager::SaveDocument(CLumbrelDoc* doc, const QString& path) {
  for (;;) {
    const CLumbrelDoc::FileResult result = doc->Save(path);
    if (result) return true;
    if (result.entered) {
      if (!AskSaveEnteredIntoBytes(m_frame, *result.entered)) return false;
      doc->KeepEnteredText();
      continue;
    }
    if (!result.unencodable) {
      ShowError(result.message);
      return false;
    }
    // A stray byte is not valid UTF-8 either, so switching to UTF-8 would not help; the page is
    // kept as bytes instead.
    if (IsStrayByte(*result.unencodable)) {
      if (!AskSaveAsBytes(m_frame, *result.unencodable, doc->GetEncoding())) return false;
      doc->SetEncoding(kBytes);
      continue;
    }
    // Worked out before the question, because the box tells the user whether the page's label will
    // change too.
    const std::optional<LabelEdit> relabel = doc->LabelEditFor(kUtf8);
    if (!AskSaveAsUtf8(m_frame, *result.unencodable, doc->GetEncoding(), relabel.has_value())) return false;
    if (relabel) doc->ApplyLabelEdit(*relabel);
    doc->SetEncoding(kUtf8);
  }
}

void CDocManager::ReopenAs(CLumbrelDoc* doc, const TextEncoding& encoding) {
  if (!doc || doc->GetPathName().isEmpty()) return;
  // An unmodified document has nothing to lose and goes straight to ReloadAs, whose own result
  // reports a failure.
  if (doc->IsModified()) {
    // Whether the bytes fit first: dropping the changes is asked about only
    // when the reopen can happen.
    if (const CLumbrelDoc::FileResult fits = doc->CheckReopenAs(encoding); !fits) {
      ShowError(fits.message);
      return;
    }
    if (!AskReopenDroppingChanges(m_frame, QDir::toNativeSeparators(doc->GetPathName()), encoding)) return;
  }
  const CLumbrelDoc::FileResult result = doc->ReloadAs(encoding);
  if (!result) {
    ShowError(result.message);
    return;
  }
  if (CLumbrelView* view = doc->GetFirstView()) view->OnInitialUpdate();
  m_frame->UpdateCommandUI();
}

bool CDocManager::SaveAsEncoding(CLumbrelDoc* doc, const TextEncoding& encoding) {
  if (!doc) return false;
  const TextEncoding old = doc->GetEncoding();
  const std::optional<LabelEdit> relabel = encoding == old ? std::nullopt : doc->LabelEditFor(encoding);
  if (relabel && !AskSaveRelabelled(m_frame, encoding)) return false;
  if (relabel) doc->ApplyLabelEdit(*relabel);
  // Set before the save, since Save takes the encoding from the document; a save that does not
  // happen has to put the old one back.
  doc->SetEncoding(encoding);
  if (DoFileSave(doc)) return true;
  // Cancelled or failed; a switch to UTF-8 or bytes the user chose on the
  // way stays, and so does the label that names it.
  if (doc->GetEncoding() == encoding) {
    doc->SetEncoding(old);
    // Undo takes back one step, so this relies on the label edit being the latest change to the
    // text.
    if (relabel && doc->GetFirstView()) doc->GetFirstView()->GetSurface().Undo();
  }
  return false;
}

bool CDocManager::SaveWithLineEnds(CLumbrelDoc* doc, LineEndMode mode) {
  if (!doc) return false;
  const LineEndMode old = doc->GetLineEndMode();
  doc->SetLineEndMode(mode);
  if (DoFileSave(doc)) return true;
  // None of the questions in SaveDocument changes the line ends, so the old mode goes back without
  // the check that SaveAsEncoding needs.
  doc->SetLineEndMode(old);
  return false;
}

// True means the caller may close. Yes gives the result of the save, so cancelling the file dialog
// also stops the close. No leaves the document modified, so a caller that then closes must clear
// the window's callback or the question comes again.
bool CDocManager::SaveModified(CLumbrelDoc* doc) {
  if (!doc->IsModified()) return true;
  const QString name = doc->GetPathName().isEmpty() ? doc->GetTitle()
                                                    : QDir::toNativeSeparators(doc->GetPathName());
  QMessageBox box(m_frame);
  SetUpQuestion(box, ProgramQText(ProgramText::SaveChangesAsk, {name}));
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  box.button(QMessageBox::Yes)->setText(ProgramQText(ProgramText::ButtonYes));
  box.button(QMessageBox::No)->setText(ProgramQText(ProgramText::ButtonNo));
  box.button(QMessageBox::Cancel)->setText(ProgramQText(ProgramText::ButtonCancel));
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return DoFileSave(doc);
    case QMessageBox::No:
      return true;
    default:
      return false;
  }
}

bool CDocManager::SaveAllModified() {
  // Goes over a copy, because the message box runs an event loop in which the list may change.
  for (CLumbrelDoc* doc : QList<CLumbrelDoc*>(m_docs))
    if (!SaveModified(doc)) return false;
  return true;
}

void CDocManager::OnFileClose(CLumbrelDoc* doc) {
  if (!SaveModified(doc)) return;
  // The question was asked once for the document, so its windows close without asking. FramesOf
  // returns its own list, which closing windows does not disturb.
  for (CChildFrame* f : FramesOf(doc)) {
    f->SetCanClose(nullptr);
    f->close();
  }
  m_frame->UpdateCommandUI();
}

// Asks nothing and drops unsaved changes; call SaveAllModified first and go on only if it returns
// true.
void CDocManager::CloseAllDocuments() {
  for (QMdiSubWindow* w : m_frame->MdiArea()->subWindowList()) {
    if (auto* child = qobject_cast<CChildFrame*>(w)) child->SetCanClose(nullptr);
    w->close();
  }
}

void CDocManager::OnWindowNew(CLumbrelDoc* doc) { ShowFrame(CreateFrame(doc)); }

// True means the command was recognised, even if the user then cancelled it. False comes back for
// other commands and when no document is active.
bool CDocManager::OnDocumentCommand(int id) {
  CLumbrelView* view = m_frame->ActiveView();
  CLumbrelDoc* doc = view ? view->GetDocument() : nullptr;
  if (!doc) return false;
  switch (id) {
    case ID_FILE_CLOSE:
      OnFileClose(doc);
      return true;
    case ID_FILE_SAVE:
      DoFileSave(doc);
      return true;
    case ID_FILE_SAVE_AS:
      DoSaveAs(doc);
      return true;
    case ID_WINDOW_NEW:
      OnWindowNew(doc);
      return true;
  }
  return false;
}

void CDocManager::AddToRecent(const QString& path) {
  if (!m_recent) return;
  m_recent->Add(path);
  m_frame->SetRecentFiles(m_recent->Files());
}

void CDocManager::ShowError(const QString& text) { ShowAppMessage(m_frame, text); }

}  // namespace lumbrel
