#pragma once
// The standard controls: text box, label, command button, check box, option
// button, combo box, frame, image and timer.

#include <QImage>
#include <QString>
#include <QStringList>

#include "platform/forms_control.h"

class QTimer;

class TextBox : public Control {
 public:
  using Control::Control;
  QString TypeName() const override { return "TextBox"; }

  Prop<TextBox, QString> Text{this, &TextBox::getText, &TextBox::setText};
  Prop<TextBox, int> SelStart{this, &TextBox::getSelStart, &TextBox::setSelStart};
  Prop<TextBox, int> SelLength{this, &TextBox::getSelLength, &TextBox::setSelLength};
  Prop<TextBox, QString> SelText{this, &TextBox::getSelText, &TextBox::setSelText};
  // Read-only for the user; still focusable, still raising its events.
  Prop<TextBox, bool> Locked{this, &TextBox::getLocked, &TextBox::setLocked};
  Prop<TextBox, int> MaxLength{this, &TextBox::getMaxLength, &TextBox::setMaxLength};
  Prop<TextBox, QString> PasswordChar{this, &TextBox::getPasswordChar, &TextBox::setPasswordChar};
  Prop<TextBox, int> Alignment{this, &TextBox::getAlignment, &TextBox::setAlignment};
  // Set in the design: several lines with their line breaks, Tab still moves on.
  Prop<TextBox, bool> MultiLine{this, &TextBox::getMultiLine, &TextBox::setMultiLine};

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void ResetState() override;
  void ApplyColors() override;
  long DefaultBackColor() const override { return vbWindowBackground; }
  long DefaultForeColor() const override { return vbWindowText; }

 private:
  QWidget* makeWidget(QWidget* parent, bool multiLine);
  class QLineEdit* line() const;
  class QPlainTextEdit* plain() const;
  QString getText() const;
  void setText(const QString& v);
  int getSelStart() const;
  void setSelStart(const int& v);
  int getSelLength() const;
  void setSelLength(const int& v);
  QString getSelText() const;
  void setSelText(const QString& v);
  bool getLocked() const;
  void setLocked(const bool& v);
  int getMaxLength() const;
  void setMaxLength(const int& v);
  QString getPasswordChar() const;
  void setPasswordChar(const QString& v);
  int getAlignment() const;
  void setAlignment(const int& v);
  bool getMultiLine() const;
  void setMultiLine(const bool& v);

  bool multiLine_ = false;
  bool locked_ = false;
  int maxLength_ = 0;
  int alignment_ = vbLeftJustify;
  QString passwordChar_;
};

class Label : public Control {
 public:
  using Control::Control;
  QString TypeName() const override { return "Label"; }
  bool CanHaveFocus() const override { return false; }

  Prop<Label, QString> Caption{this, &Label::getCaption, &Label::setCaption};
  Prop<Label, int> Alignment{this, &Label::getAlignment, &Label::setAlignment};
  // Sized to its caption whenever the caption changes.
  Prop<Label, bool> AutoSize{this, &Label::getAutoSize, &Label::setAutoSize};
  Prop<Label, bool> WordWrap{this, &Label::getWordWrap, &Label::setWordWrap};
  // 0 transparent, 1 opaque.
  Prop<Label, int> BackStyle{this, &Label::getBackStyle, &Label::setBackStyle};
  // 0 none, 1 a single line.
  Prop<Label, int> BorderStyle{this, &Label::getBorderStyle, &Label::setBorderStyle};

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void ResetState() override;
  void ApplyColors() override;

 private:
  class QLabel* label() const;
  QString getCaption() const;
  void setCaption(const QString& v);
  int getAlignment() const;
  void setAlignment(const int& v);
  bool getAutoSize() const;
  void setAutoSize(const bool& v);
  bool getWordWrap() const;
  void setWordWrap(const bool& v);
  int getBackStyle() const;
  void setBackStyle(const int& v);
  int getBorderStyle() const;
  void setBorderStyle(const int& v);
  void fit();

  QString caption_;
  int alignment_ = vbLeftJustify;
  bool autoSize_ = false;
  bool wordWrap_ = false;
  int backStyle_ = 1;
  int borderStyle_ = 0;
};

class CommandButton : public Control {
 public:
  using Control::Control;
  QString TypeName() const override { return "CommandButton"; }

  // "&B瀏覽": Alt+B gives the button the focus (validating like a click) and clicks it.
  Prop<CommandButton, QString> Caption{this, &CommandButton::getCaption, &CommandButton::setCaption};
  // Enter anywhere on the window (but on another button) clicks the default button.
  Prop<CommandButton, bool> Default{this, &CommandButton::getDefault, &CommandButton::setDefault};
  // Esc anywhere on the window clicks the cancel button.
  Prop<CommandButton, bool> Cancel{this, &CommandButton::getCancel, &CommandButton::setCancel};
  Prop<CommandButton, QImage> Picture{this, &CommandButton::getPicture, &CommandButton::setPicture};

  // The user's click, as a test or a key would make it: focus (with its
  // validation) and then Click, unless the validation refused.
  void PerformClick();

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void ResetState() override;

 private:
  class QPushButton* button() const;
  QString getCaption() const;
  void setCaption(const QString& v);
  bool getDefault() const;
  void setDefault(const bool& v);
  bool getCancel() const;
  void setCancel(const bool& v);
  QImage getPicture() const;
  void setPicture(const QImage& v);

  bool default_ = false;
  bool cancel_ = false;
  QImage picture_;
};

class CheckBox : public Control {
 public:
  using Control::Control;
  QString TypeName() const override { return "CheckBox"; }

  Prop<CheckBox, QString> Caption{this, &CheckBox::getCaption, &CheckBox::setCaption};
  // vbUnchecked, vbChecked or vbGrayed; every change raises Click, also from code.
  Prop<CheckBox, int> Value{this, &CheckBox::getValue, &CheckBox::setValue};

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void ResetState() override;

 private:
  class QCheckBox* box() const;
  QString getCaption() const;
  void setCaption(const QString& v);
  int getValue() const;
  void setValue(const int& v);
};

// Option buttons in the same container exclude each other.
class OptionButton : public Control {
 public:
  using Control::Control;
  QString TypeName() const override { return "OptionButton"; }

  Prop<OptionButton, QString> Caption{this, &OptionButton::getCaption, &OptionButton::setCaption};
  // Becoming true raises Click, also from code.
  Prop<OptionButton, bool> Value{this, &OptionButton::getValue, &OptionButton::setValue};

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void ResetState() override;

 private:
  class QRadioButton* radio() const;
  QString getCaption() const;
  void setCaption(const QString& v);
  bool getValue() const;
  void setValue(const bool& v);
};

class ComboBox : public Control {
 public:
  using Control::Control;
  QString TypeName() const override { return "ComboBox"; }

  // 0: a box the user types into, with a list; 2: a list only.
  Prop<ComboBox, int> Style{this, &ComboBox::getStyle, &ComboBox::setStyle};
  Prop<ComboBox, QString> Text{this, &ComboBox::getText, &ComboBox::setText};
  // The chosen entry, -1 for none; changing it raises Click.
  Prop<ComboBox, int> ListIndex{this, &ComboBox::getListIndex, &ComboBox::setListIndex};
  ReadOnlyProp<ComboBox, int> ListCount{this, &ComboBox::getListCount};

  void AddItem(const QString& item, int index = -1);
  void RemoveItem(int index);
  void Clear();
  QString List(int index) const;

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void ResetState() override;
  void ApplyColors() override;
  long DefaultBackColor() const override { return vbWindowBackground; }
  long DefaultForeColor() const override { return vbWindowText; }

 private:
  class QComboBox* combo() const;
  int getStyle() const;
  void setStyle(const int& v);
  QString getText() const;
  void setText(const QString& v);
  int getListIndex() const;
  void setListIndex(const int& v);
  int getListCount() const;

  int style_ = 0;
};

// A frame with a caption, holding other controls.
class Frame : public Control {
 public:
  using Control::Control;
  QString TypeName() const override { return "Frame"; }
  bool CanHaveFocus() const override { return false; }

  Prop<Frame, QString> Caption{this, &Frame::getCaption, &Frame::setCaption};
  // 0 none, 1 a single line.
  Prop<Frame, int> BorderStyle{this, &Frame::getBorderStyle, &Frame::setBorderStyle};

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void ResetState() override;

 private:
  class QGroupBox* group() const;
  QString getCaption() const;
  void setCaption(const QString& v);
  int getBorderStyle() const;
  void setBorderStyle(const int& v);
  int borderStyle_ = 1;
};

// A picture: stretched to the control, or the control sized to the picture.
class Image : public Control {
 public:
  using Control::Control;
  QString TypeName() const override { return "Image"; }
  bool CanHaveFocus() const override { return false; }

  Prop<Image, QImage> Picture{this, &Image::getPicture, &Image::setPicture};
  Prop<Image, bool> Stretch{this, &Image::getStretch, &Image::setStretch};
  // 0 none, 1 a single line.
  Prop<Image, int> BorderStyle{this, &Image::getBorderStyle, &Image::setBorderStyle};

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void ResetState() override;

 private:
  class QLabel* label() const;
  QImage getPicture() const;
  void setPicture(const QImage& v);
  bool getStretch() const;
  void setStretch(const bool& v);
  int getBorderStyle() const;
  void setBorderStyle(const int& v);
  void show();

  QImage picture_;
  bool stretch_ = false;
  int borderStyle_ = 0;
};

// A picture file (.bmp, .jpg, ...) as a picture; "" gives the empty picture.
// A file that is missing or not a picture sets the runtime error (53 or 481)
// and gives the empty picture.
QImage LoadPicture(const QString& file = QString());

// A timer: Timer runs every Interval milliseconds while Enabled and Interval > 0.
class TimerControl : public Control {
 public:
  using Control::Control;
  QString TypeName() const override { return "Timer"; }
  bool CanHaveFocus() const override { return false; }

  Prop<TimerControl, int> Interval{this, &TimerControl::getInterval, &TimerControl::setInterval};
  Prop<TimerControl, bool> Enabled{this, &TimerControl::getTimerEnabled, &TimerControl::setTimerEnabled};
  Event<> Timer;

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void ResetState() override;
  bool ShowsWidget() const override { return false; }

 private:
  int getInterval() const;
  void setInterval(const int& v);
  bool getTimerEnabled() const;
  void setTimerEnabled(const bool& v);
  void apply();

  QPointer<QTimer> timer_;
  int interval_ = 0;
  bool enabled_ = true;
};
