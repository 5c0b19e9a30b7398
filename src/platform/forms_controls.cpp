/*
 * Builds the Qt widgets behind the basic controls and links each property to its widget in both
 * directions. CreateWidget runs at every load and connects Qt signals to the control's events; the
 * getters and setters first call Touch(), which loads the window on first use, and then read or
 * write the widget, with some values also kept in fields. Those fields outlive the widget, so
 * ResetState puts them back to the design defaults at unload. Signals that a property assignment
 * can set off are dropped while Designing() is true, so laying out a window raises no events.
 */
#include "platform/forms_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTimer>

#include "platform/err.h"
#include "platform/forms_form.h"
#include "platform/forms_runtime.h"
#include "platform/forms_screen.h"

namespace {

// The control is looked up when the event happens, not stored in the widget; callers must cope
// with null.
Control* ownerOf(const QObject* w) { return FormRuntime::instance().exactControl(w); }

// A widget that raises Click on a left click (press and release inside) and DblClick.
template <class W>
class Clickable : public W {
 public:
  using W::W;

 protected:
  // A left click is this control's alone: it does not travel on to the frame
  // or window beneath (a label's click is no click on its frame).
  void mousePressEvent(QMouseEvent* e) override {
    // The base class runs first because widgets such as QLabel ignore the press, and an ignored
    // event goes on to the parent. Accepting afterwards overrides that for the left button alone;
    // other buttons keep the base class's decision.
    W::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) {
      pressed_ = true;
      e->accept();
    }
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    W::mouseReleaseEvent(e);
    // The release must follow a press on this same widget and still lie inside it, so pressing,
    // dragging out and letting go raises nothing.
    const bool click = pressed_ && e->button() == Qt::LeftButton && this->rect().contains(e->position().toPoint());
    pressed_ = false;
    if (e->button() == Qt::LeftButton) e->accept();
    // Click comes last, when the flag is already cleared and the event accepted: a handler may run
    // any code, so nothing here touches the widget after it.
    if (click)
      if (Control* c = ownerOf(this)) c->Click();
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    W::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
      if (Control* c = ownerOf(this)) c->DblClick();
  }

 private:
  bool pressed_ = false;
};

// Boxes do not select their text when entered: the windows do that themselves
// where they want it (GotFocus).
class LineEditWidget : public Clickable<QLineEdit> {
 public:
  using Clickable::Clickable;

 protected:
  void focusInEvent(QFocusEvent* e) override {
    // QLineEdit selects all its text when the focus reason is Tab, Backtab or a shortcut. Passing
    // it a copy of the event with a neutral reason prevents that; the mouse reason is kept as it
    // is.
    QFocusEvent plain(QEvent::FocusIn,
                      e->reason() == Qt::MouseFocusReason ? Qt::MouseFocusReason : Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&plain);
  }
};

// Needs no focus handling of its own, since QPlainTextEdit keeps its cursor and selection when Tab
// enters it.
class PlainTextWidget : public Clickable<QPlainTextEdit> {
 public:
  using Clickable::Clickable;
};

class ButtonWidget : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  bool event(QEvent* e) override {
    // Alt+letter: focus (validating) and click at once, as the keyboard user expects.
    if (e->type() == QEvent::Shortcut)
      if (auto* b = dynamic_cast<CommandButton*>(ownerOf(this))) {
        // PerformClick raises Click directly instead of going through QPushButton's clicked
        // signal, and returning true keeps QPushButton from handling the shortcut as well, so
        // there is one Click at most. The key counts as used even when Validate refuses the focus.
        b->PerformClick();
        return true;
      }
    return QPushButton::event(e);
  }
};

// "&&" shows "&", "&X" shows "X": the mnemonic marks of a caption.
QString withoutMnemonics(const QString& caption) {
  QString out;
  out.reserve(caption.size());
  for (int i = 0; i < caption.size(); ++i) {
    // Skips the mark and takes the next character as it is: "Save &As" gives "Save As" and "A&&B"
    // gives "A&B". A lone "&" at the very end has nothing after it and stays.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

// Any value other than right or centre falls back to left. Callers add the vertical part
// themselves.
Qt::Alignment horizontal(int alignment) {
  return alignment == vbRightJustify ? Qt::AlignRight : alignment == vbCenter ? Qt::AlignHCenter : Qt::AlignLeft;
}

// Multi-line texts hold CR LF line ends; the widget holds LF.
QString toWidgetLines(QString text) {
  // The pairs must go first: replacing single CRs first would turn each CR LF into two line ends.
  // "a\r\nb\rc" becomes "a\nb\nc".
  text.replace("\r\n", "\n");
  text.replace('\r', '\n');
  return text;
}

// A position in the widget's text as a position in the CR LF text.
int toCrLfPosition(const QString& plain, int pos) {
  // Each LF before the position stands for two characters in the CR LF text. In "ab\ncd", widget
  // position 4 (before "d") has one LF before it and becomes 5.
  return pos + int(plain.left(pos).count('\n'));
}
// The inverse of toCrLfPosition: walks the text and stops at the character that covers pos. In
// "ab\ncd", 5 gives 4, while 3, which falls between CR and LF, gives 2, the place before the line
// end. A position past the end gives the end.
int fromCrLfPosition(const QString& plain, int pos) {
  int crlf = 0;
  for (int i = 0; i < plain.size(); ++i) {
    const int width = plain[i] == '\n' ? 2 : 1;
    if (crlf + width > pos) return i;
    crlf += width;
  }
  return int(plain.size());
}

}  // namespace

// --- TextBox

QWidget* TextBox::CreateWidget(QWidget* parent) { return makeWidget(parent, multiLine_); }

// Builds the widget from the stored fields, both at load and when setMultiLine swaps the kind in a
// living window, so a value set earlier carries over. Maximum length, alignment and password
// character reach only the single-line widget; in multi-line mode they just stay stored.
QWidget* TextBox::makeWidget(QWidget* parent, bool multiLine) {
  if (multiLine) {
    auto* t = new PlainTextWidget(parent);
    t->setTabChangesFocus(true);
    t->setReadOnly(locked_);
    track(QObject::connect(t, &QPlainTextEdit::textChanged, t, [this] {
      if (!Designing()) Change();
    }));
    return t;
  }
  auto* e = new LineEditWidget(parent);
  e->setReadOnly(locked_);
  // Zero means no limit was set; the widget then gets 32767, QLineEdit's own default.
  e->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
  e->setAlignment(horizontal(alignment_) | Qt::AlignVCenter);
  if (!passwordChar_.isEmpty()) {
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QString("QLineEdit { lineedit-password-character: %1; }").arg(passwordChar_[0].unicode()));
  }
  track(QObject::connect(e, &QLineEdit::textChanged, e, [this] {
    if (!Designing()) Change();
  }));
  return e;
}

void TextBox::ResetState() {
  multiLine_ = false;
  locked_ = false;
  maxLength_ = 0;
  alignment_ = vbLeftJustify;
  passwordChar_.clear();
}

void TextBox::ApplyColors() {
  Control::ApplyColors();
  if (!widget()) return;
  // Edit boxes paint their background with the Base role and their text with Text, so the
  // control's colours are put there too.
  QPalette p = widget()->palette();
  p.setColor(QPalette::Base, OleColor(BackColor()));
  p.setColor(QPalette::Text, OleColor(ForeColor()));
  widget()->setPalette(p);
}

// The actual class of the widget decides which of these two is non-null, not multiLine_. Code that
// finds line() null goes on to use plain() unchecked, which relies on a preceding successful
// Touch().
QLineEdit* TextBox::line() const { return qobject_cast<QLineEdit*>(widget()); }
QPlainTextEdit* TextBox::plain() const { return qobject_cast<QPlainTextEdit*>(widget()); }

QString TextBox::getText() const {
  if (!Touch()) return {};
  if (auto* e = line()) return e->text();
  // Callers see CR LF line ends whatever the widget holds; setText converts the other way.
  return plain()->toPlainText().replace('\n', "\r\n");
}
void TextBox::setText(const QString& v) {
  if (!Touch()) return;
  // The multi-line branch compares first, because setPlainText resets the cursor and reports a
  // change even for the same text. QLineEdit reports only real changes by itself.
  if (auto* e = line())
    e->setText(v);
  else if (toWidgetLines(v) != plain()->toPlainText())
    plain()->setPlainText(toWidgetLines(v));
}

int TextBox::getSelStart() const {
  if (!Touch()) return 0;
  // With a selection the cursor may stand at either end of it, so the start of the selection is
  // asked for instead.
  if (auto* e = line()) return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
  const QTextCursor c = plain()->textCursor();
  return toCrLfPosition(plain()->toPlainText(), c.selectionStart());
}
// Moving the start drops the current selection, so code that selects a range has to set SelStart
// before SelLength.
void TextBox::setSelStart(const int& v) {
  if (!Touch()) return;
  if (auto* e = line()) {
    e->setCursorPosition(std::clamp(v, 0, int(e->text().size())));
    return;
  }
  const QString text = plain()->toPlainText();
  QTextCursor c = plain()->textCursor();
  c.setPosition(fromCrLfPosition(text, std::max(0, v)));
  plain()->setTextCursor(c);
}

int TextBox::getSelLength() const {
  if (!Touch()) return 0;
  if (auto* e = line()) return e->hasSelectedText() ? e->selectionEnd() - e->selectionStart() : 0;
  const QString text = plain()->toPlainText();
  const QTextCursor c = plain()->textCursor();
  // Both ends are converted before subtracting, so a selected line end counts as two characters,
  // matching what SelText returns.
  return toCrLfPosition(text, c.selectionEnd()) - toCrLfPosition(text, c.selectionStart());
}
void TextBox::setSelLength(const int& v) {
  if (!Touch()) return;
  const int start = getSelStart();
  if (auto* e = line()) {
    // Cut to what is left of the text: with "hello" and a start of 3, a length of 10 becomes 2. A
    // negative length becomes 0 and just places the cursor.
    const int n = std::clamp(v, 0, int(e->text().size()) - start);
    if (n == 0)
      e->setCursorPosition(start);
    else
      e->setSelection(start, n);
    return;
  }
  const QString text = plain()->toPlainText();
  QTextCursor c = plain()->textCursor();
  c.setPosition(fromCrLfPosition(text, start));
  // The length counts CR LF characters, so it is added before converting. In "ab\ncd" a start of 1
  // and a length of 3 end at CR LF position 4, widget position 3, which selects "b" and the line
  // end.
  c.setPosition(fromCrLfPosition(text, start + std::max(0, v)), QTextCursor::KeepAnchor);
  plain()->setTextCursor(c);
}

QString TextBox::getSelText() const {
  if (!Touch()) return {};
  if (auto* e = line()) return e->text().mid(getSelStart(), getSelLength());
  // QTextCursor separates lines in selectedText with the Unicode paragraph separator rather than
  // LF, hence a replacement different from the one in getText.
  return plain()->textCursor().selectedText().replace(QChar::ParagraphSeparator, "\r\n");
}
void TextBox::setSelText(const QString& v) {
  if (!Touch()) return;
  if (auto* e = line()) {
    const int start = getSelStart();
    QString text = e->text();
    // With nothing selected the length is 0 and this is a plain insertion at the cursor. Start is
    // read beforehand because setText moves the cursor to the end; afterwards it is put behind the
    // inserted text.
    text.replace(start, getSelLength(), v);
    e->setText(text);
    e->setCursorPosition(start + int(v.size()));
    return;
  }
  plain()->textCursor().insertText(toWidgetLines(v));
}

bool TextBox::getLocked() const {
  // Touch comes before reading the field because loading the window may assign it. If loading
  // fails, the stored value is returned. The other getters backed by a field follow the same
  // pattern.
  Touch();
  return locked_;
}
void TextBox::setLocked(const bool& v) {
  if (!Touch()) return;
  locked_ = v;
  if (auto* e = line())
    e->setReadOnly(v);
  else
    plain()->setReadOnly(v);
}

int TextBox::getMaxLength() const {
  Touch();
  return maxLength_;
}
void TextBox::setMaxLength(const int& v) {
  if (!Touch()) return;
  maxLength_ = std::max(0, v);
  if (auto* e = line()) e->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

QString TextBox::getPasswordChar() const {
  Touch();
  return passwordChar_;
}
void TextBox::setPasswordChar(const QString& v) {
  if (!Touch()) return;
  // Only the first character counts; an empty string switches back to readable text.
  passwordChar_ = v.left(1);
  if (auto* e = line()) {
    e->setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    e->setStyleSheet(passwordChar_.isEmpty()
                         ? QString()
                         : QString("QLineEdit { lineedit-password-character: %1; }").arg(passwordChar_[0].unicode()));
  }
}

int TextBox::getAlignment() const {
  Touch();
  return alignment_;
}
void TextBox::setAlignment(const int& v) {
  if (!Touch()) return;
  alignment_ = v;
  if (auto* e = line()) e->setAlignment(horizontal(v) | Qt::AlignVCenter);
}

bool TextBox::getMultiLine() const {
  Touch();
  return multiLine_;
}
void TextBox::setMultiLine(const bool& v) {
  if (!Touch() || v == multiLine_) return;
  // The text must be read while the old widget is still in place, since getText goes to the
  // current one.
  const QString text = getText();
  multiLine_ = v;
  ReplaceWidget(makeWidget(widget()->parentWidget(), v));
  // Putting the text back is no change for the program, so the new widget's signals stay blocked
  // until the end of the method.
  QSignalBlocker block(widget());
  setText(text);
}

// --- Label

QWidget* Label::CreateWidget(QWidget* parent) {
  auto* l = new Clickable<QLabel>(parent);
  // Keeps a caption such as "<b>" literal; by default QLabel would guess and might show it as rich
  // text.
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return l;
}

void Label::ResetState() {
  caption_.clear();
  alignment_ = vbLeftJustify;
  autoSize_ = wordWrap_ = false;
  backStyle_ = 1;
  borderStyle_ = 0;
}

void Label::ApplyColors() {
  Control::ApplyColors();
  // Zero makes the label transparent. The base class runs first, and this only takes the fill away
  // again; with any other value its result stands.
  if (widget() && backStyle_ == 0) widget()->setAutoFillBackground(false);
}

QLabel* Label::label() const { return qobject_cast<QLabel*>(widget()); }

// Shrinks or grows an auto-sized label to its text, then copies the new size back into the stored
// twips so that Width and Height agree with the screen. Whatever changes the text's extent has to
// call it; switching AutoSize off leaves the last size.
void Label::fit() {
  if (!autoSize_ || !label()) return;
  label()->adjustSize();
  SyncGeometryFromWidget();
}

QString Label::getCaption() const {
  Touch();
  return caption_;
}
void Label::setCaption(const QString& v) {
  if (!Touch()) return;
  // The field keeps the "&" marks that the widget does not show, so reading Caption returns
  // exactly what was assigned.
  caption_ = v;
  label()->setText(withoutMnemonics(v));
  fit();
}
int Label::getAlignment() const {
  Touch();
  return alignment_;
}
void Label::setAlignment(const int& v) {
  if (!Touch()) return;
  alignment_ = v;
  label()->setAlignment(horizontal(v) | Qt::AlignTop);
}
bool Label::getAutoSize() const {
  Touch();
  return autoSize_;
}
void Label::setAutoSize(const bool& v) {
  if (!Touch()) return;
  autoSize_ = v;
  fit();
}
bool Label::getWordWrap() const {
  Touch();
  return wordWrap_;
}
void Label::setWordWrap(const bool& v) {
  if (!Touch()) return;
  wordWrap_ = v;
  label()->setWordWrap(v);
  fit();
}
int Label::getBackStyle() const {
  Touch();
  return backStyle_;
}
void Label::setBackStyle(const int& v) {
  if (!Touch()) return;
  backStyle_ = v;
  ApplyColors();
}
int Label::getBorderStyle() const {
  Touch();
  return borderStyle_;
}
void Label::setBorderStyle(const int& v) {
  if (!Touch()) return;
  borderStyle_ = v;
  label()->setFrameStyle(v ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
}

// --- CommandButton

QWidget* CommandButton::CreateWidget(QWidget* parent) {
  auto* b = new ButtonWidget(parent);
  // In a dialog Qt would otherwise make a focused button the default one by itself; here that
  // choice belongs to the Default property.
  b->setAutoDefault(false);
  // No Designing() test is needed here: clicked comes from a click, not from setting properties.
  track(QObject::connect(b, &QPushButton::clicked, b, [this] { Click(); }));
  return b;
}

void CommandButton::ResetState() {
  default_ = cancel_ = false;
  picture_ = QImage();
}

QPushButton* CommandButton::button() const { return qobject_cast<QPushButton*>(widget()); }

void CommandButton::PerformClick() {
  // Checked before SetFocus because that call sets a runtime error for a control that cannot take
  // the focus; a hidden or disabled button is to do nothing quietly.
  if (!Touch() || !CanTakeFocusNow()) return;
  // SetFocus runs the Validate of the control being left; if it refuses, the click is dropped.
  if (SetFocus()) Click();
}

QString CommandButton::getCaption() const { return Touch() ? button()->text() : QString(); }
void CommandButton::setCaption(const QString& v) {
  if (Touch()) button()->setText(v);
}
bool CommandButton::getDefault() const {
  Touch();
  return default_;
}
void CommandButton::setDefault(const bool& v) {
  if (!Touch()) return;
  // One default button per window.
  if (v)
    for (Control* c : Parent().Controls())
      if (auto* b = dynamic_cast<CommandButton*>(c); b && b != this) b->default_ = false;
  // Setting True clears the flag on the other buttons first; setting False touches only this one,
  // so a window may end up with no default button. setCancel keeps the same rule for Cancel.
  default_ = v;
}
bool CommandButton::getCancel() const {
  Touch();
  return cancel_;
}
void CommandButton::setCancel(const bool& v) {
  if (!Touch()) return;
  if (v)
    for (Control* c : Parent().Controls())
      if (auto* b = dynamic_cast<CommandButton*>(c); b && b != this) b->cancel_ = false;
  cancel_ = v;
}
QImage CommandButton::getPicture() const {
  Touch();
  return picture_;
}
void CommandButton::setPicture(const QImage& v) {
  if (!Touch()) return;
  picture_ = v;
  button()->setIcon(v.isNull() ? QIcon() : QIcon(QPixmap::fromImage(v)));
  // Without this the icon would be scaled down to the style's small icon size.
  if (!v.isNull()) button()->setIconSize(v.size());
}

// --- CheckBox

QWidget* CheckBox::CreateWidget(QWidget* parent) {
  auto* b = new QCheckBox(parent);
  // The signal also comes when code assigns Value, so that raises Click too, but only if the state
  // really changes.
  track(QObject::connect(b, &QCheckBox::stateChanged, b, [this] {
    if (!Designing()) Click();
  }));
  return b;
}

// Nothing to reset: caption and state live in the widget and go with it.
void CheckBox::ResetState() {}

QCheckBox* CheckBox::box() const { return qobject_cast<QCheckBox*>(widget()); }

QString CheckBox::getCaption() const { return Touch() ? box()->text() : QString(); }
void CheckBox::setCaption(const QString& v) {
  if (Touch()) box()->setText(v);
}
int CheckBox::getValue() const {
  if (!Touch()) return vbUnchecked;
  switch (box()->checkState()) {
    case Qt::Checked:
      return vbChecked;
    case Qt::PartiallyChecked:
      return vbGrayed;
    default:
      return vbUnchecked;
  }
}
void CheckBox::setValue(const int& v) {
  if (!Touch()) return;
  if (v == vbGrayed) box()->setTristate(true);
  box()->setCheckState(v == vbChecked ? Qt::Checked : v == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

// --- OptionButton

QWidget* OptionButton::CreateWidget(QWidget* parent) {
  auto* b = new QRadioButton(parent);
  // Choosing one button switches another off, and both report toggled. Only the one going on
  // raises Click, so a choice gives one event, and setting Value to False gives none.
  track(QObject::connect(b, &QRadioButton::toggled, b, [this](bool on) {
    if (on && !Designing()) Click();
  }));
  return b;
}

void OptionButton::ResetState() {}

QRadioButton* OptionButton::radio() const { return qobject_cast<QRadioButton*>(widget()); }

QString OptionButton::getCaption() const { return Touch() ? radio()->text() : QString(); }
void OptionButton::setCaption(const QString& v) {
  if (Touch()) radio()->setText(v);
}
bool OptionButton::getValue() const { return Touch() && radio()->isChecked(); }
void OptionButton::setValue(const bool& v) {
  if (!Touch()) return;
  if (v) {
    radio()->setChecked(true);
    return;
  }
  // An exclusive button cannot be unchecked directly.
  radio()->setAutoExclusive(false);
  // With exclusivity on, Qt refuses to uncheck the chosen button, so it is lifted around this call
  // and must be restored, or the buttons of the group would no longer exclude each other.
  radio()->setChecked(false);
  radio()->setAutoExclusive(true);
}

// --- ComboBox

QWidget* ComboBox::CreateWidget(QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setEditable(style_ == 0);
  // Keeps Enter in the edit field from adding the typed text to the list.
  c->setInsertPolicy(QComboBox::NoInsert);
  track(QObject::connect(c, &QComboBox::currentIndexChanged, c, [this] {
    if (!Designing()) Click();
  }));
  track(QObject::connect(c, &QComboBox::editTextChanged, c, [this] {
    if (!Designing() && style_ == 0) Change();
  }));
  return c;
}

void ComboBox::ResetState() { style_ = 0; }

void ComboBox::ApplyColors() {
  Control::ApplyColors();
  if (!widget()) return;
  QPalette p = widget()->palette();
  p.setColor(QPalette::Base, OleColor(BackColor()));
  // An editable combo box paints with Base and a drop-down list usually with Button, so both get
  // the background colour.
  p.setColor(QPalette::Button, OleColor(BackColor()));
  p.setColor(QPalette::Text, OleColor(ForeColor()));
  widget()->setPalette(p);
}

QComboBox* ComboBox::combo() const { return qobject_cast<QComboBox*>(widget()); }

void ComboBox::AddItem(const QString& item, int index) {
  if (!Touch()) return;
  QComboBox* c = combo();
  // Adding to the list changes neither the choice nor the typed text.
  const int before = c->currentIndex();
  const QString text = c->currentText();
  // Qt selects the first item added to an empty list, which would raise Click. Signals stay
  // blocked while the old state is put back.
  QSignalBlocker block(c);
  // A negative or too large index appends: with three items, 5 adds at the end and 1 puts the item
  // second.
  c->insertItem(index < 0 || index > c->count() ? c->count() : index, item);
  if (before == -1) c->setCurrentIndex(-1);
  // Must follow setCurrentIndex(-1), which empties the edit field.
  if (c->isEditable()) c->setEditText(text);
}
void ComboBox::RemoveItem(int index) {
  if (Touch() && index >= 0 && index < combo()->count()) combo()->removeItem(index);
}
void ComboBox::Clear() {
  if (Touch()) combo()->clear();
}
QString ComboBox::List(int index) const { return Touch() ? combo()->itemText(index) : QString(); }

int ComboBox::getStyle() const {
  Touch();
  return style_;
}
void ComboBox::setStyle(const int& v) {
  if (!Touch()) return;
  // Only 0 and 2 are kept; any other value, 1 included, becomes 0, the editable kind.
  style_ = v == 2 ? 2 : 0;
  combo()->setEditable(style_ == 0);
}
QString ComboBox::getText() const { return Touch() ? combo()->currentText() : QString(); }
void ComboBox::setText(const QString& v) {
  if (!Touch()) return;
  if (combo()->isEditable()) {
    combo()->setEditText(v);
    return;
  }
  // Without an edit field the text can only pick an existing item, by exact match. If there is
  // none, the error is set and the choice stays.
  const int i = combo()->findText(v, Qt::MatchExactly);
  if (i < 0) {
    vb::Err().Raise(383, "'Text' property is read-only");
    return;
  }
  combo()->setCurrentIndex(i);
}
int ComboBox::getListIndex() const { return Touch() ? combo()->currentIndex() : -1; }
void ComboBox::setListIndex(const int& v) {
  if (!Touch()) return;
  // -1 is valid and means no choice. With three items the accepted range is -1 to 2.
  if (v < -1 || v >= combo()->count()) {
    vb::Err().Raise(380, "Invalid property value");
    return;
  }
  combo()->setCurrentIndex(v);
}
int ComboBox::getListCount() const { return Touch() ? combo()->count() : 0; }

// --- Frame

QWidget* Frame::CreateWidget(QWidget* parent) { return new Clickable<QGroupBox>(parent); }

void Frame::ResetState() { borderStyle_ = 1; }

QGroupBox* Frame::group() const { return qobject_cast<QGroupBox*>(widget()); }

QString Frame::getCaption() const { return Touch() ? group()->title() : QString(); }
void Frame::setCaption(const QString& v) {
  if (Touch()) group()->setTitle(v);
}
int Frame::getBorderStyle() const {
  Touch();
  return borderStyle_;
}
void Frame::setBorderStyle(const int& v) {
  if (!Touch()) return;
  borderStyle_ = v;
  // Zero draws the group box flat; any other value gives the full border.
  group()->setFlat(v == 0);
}

// --- Image

QWidget* Image::CreateWidget(QWidget* parent) {
  auto* l = new Clickable<QLabel>(parent);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return l;
}

void Image::ResetState() {
  picture_ = QImage();
  stretch_ = false;
  borderStyle_ = 0;
}

QLabel* Image::label() const { return qobject_cast<QLabel*>(widget()); }

// Brings the widget in line with the picture, stretch and border fields; the setters of all three
// call it. An empty picture clears the label but leaves its size alone.
void Image::show() {
  QLabel* l = label();
  if (!l) return;
  l->setScaledContents(stretch_);
  if (picture_.isNull()) {
    l->clear();
    return;
  }
  l->setPixmap(QPixmap::fromImage(picture_));
  if (!stretch_) {
    // Without stretching the control takes the size of its picture.
    const int frame = 2 * l->frameWidth();
    // The frame takes room on both sides: a 100 by 80 picture with a frame one pixel wide needs
    // 102 by 82. The stored twips are then refreshed from the widget.
    l->resize(picture_.width() + frame, picture_.height() + frame);
    SyncGeometryFromWidget();
  }
}

QImage Image::getPicture() const {
  Touch();
  return picture_;
}
void Image::setPicture(const QImage& v) {
  if (!Touch()) return;
  picture_ = v;
  show();
}
bool Image::getStretch() const {
  Touch();
  return stretch_;
}
void Image::setStretch(const bool& v) {
  if (!Touch()) return;
  stretch_ = v;
  show();
}
int Image::getBorderStyle() const {
  Touch();
  return borderStyle_;
}
void Image::setBorderStyle(const int& v) {
  if (!Touch()) return;
  borderStyle_ = v;
  label()->setFrameStyle(v ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
  // The frame width is part of the unstretched size, so the size has to be worked out again.
  show();
}

// An empty name gives an empty picture without an error, which is how a picture is cleared. A
// missing or unreadable file also gives an empty picture but sets the runtime error, so only Err
// tells these cases apart.
QImage LoadPicture(const QString& file) {
  if (file.isEmpty()) return QImage();
  if (!QFileInfo(file).isFile()) {
    vb::Err().Raise(53, "File not found: " + file);
    return QImage();
  }
  QImage picture;
  if (!picture.load(file)) {
    vb::Err().Raise(481, "Invalid picture: " + file);
    return QImage();
  }
  return picture;
}

// --- TimerControl

QWidget* TimerControl::CreateWidget(QWidget* parent) {
  auto* holder = new QWidget(parent);
  // The holder shows nothing; it owns the timer, so the timer is destroyed along with the window's
  // widgets.
  timer_ = new QTimer(holder);
  track(QObject::connect(timer_, &QTimer::timeout, holder, [this] {
    if (!Designing()) Timer();
  }));
  return holder;
}

void TimerControl::ResetState() {
  interval_ = 0;
  enabled_ = true;
}

// Runs the timer only when it is enabled and has a positive interval, since a Qt timer with
// interval 0 would fire continuously. Starting a running timer begins its interval anew, so each
// assignment to either property restarts the wait.
void TimerControl::apply() {
  if (!timer_) return;
  if (enabled_ && interval_ > 0)
    timer_->start(interval_);
  else
    timer_->stop();
}

int TimerControl::getInterval() const {
  Touch();
  return interval_;
}
void TimerControl::setInterval(const int& v) {
  if (!Touch()) return;
  // Negative intervals become 0, which stops the timer.
  interval_ = std::max(0, v);
  apply();
}
bool TimerControl::getTimerEnabled() const {
  Touch();
  return enabled_;
}
void TimerControl::setTimerEnabled(const bool& v) {
  if (!Touch()) return;
  enabled_ = v;
  apply();
}
