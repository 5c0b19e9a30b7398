#pragma once
// The control base: what every control of a window has (name, index, Tag,
// Visible, Enabled, TabStop, CausesValidation, position in twips, colours,
// font) and the events the runtime raises on it. A control is a member of its
// window class; its Qt widget exists only while the window is loaded.

#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

#include "platform/forms_base.h"

class Form;

class Control {
 public:
  // A control placed on the window itself, or inside a container control
  // (frame, panel, tab container). A container is declared before its children.
  Control(Form* form, const QString& name);
  Control(Control& container, const QString& name);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // What the language's TypeName gives: "TextBox", "Label", "CommandButton"...
  virtual QString TypeName() const = 0;
  QString Name() const { return name_; }
  // Position in its control array; -1 outside one.
  int Index() const { return index_; }
  // The window the control belongs to.
  Form& Parent() const { return *form_; }
  Control* Container() const { return container_; }

  Prop<Control, QString> Tag{this, &Control::getTag, &Control::setTag};
  Prop<Control, bool> Visible{this, &Control::getVisible, &Control::setVisible};
  Prop<Control, bool> Enabled{this, &Control::getEnabled, &Control::setEnabled};
  Prop<Control, bool> TabStop{this, &Control::getTabStop, &Control::setTabStop};
  Prop<Control, bool> CausesValidation{this, &Control::getCausesValidation,
                                       &Control::setCausesValidation};
  Prop<Control, int> TabIndex{this, &Control::getTabIndex, &Control::setTabIndex};
  // Position and size in twips, relative to the container.
  Prop<Control, double> Left{this, &Control::getLeft, &Control::setLeft};
  Prop<Control, double> Top{this, &Control::getTop, &Control::setTop};
  Prop<Control, double> Width{this, &Control::getWidth, &Control::setWidth};
  Prop<Control, double> Height{this, &Control::getHeight, &Control::setHeight};
  Prop<Control, QString> ToolTipText{this, &Control::getToolTipText, &Control::setToolTipText};
  Prop<Control, long> BackColor{this, &Control::getBackColor, &Control::setBackColor};
  Prop<Control, long> ForeColor{this, &Control::getForeColor, &Control::setForeColor};
  Prop<Control, QString> FontName{this, &Control::getFontName, &Control::setFontName};
  Prop<Control, double> FontSize{this, &Control::getFontSize, &Control::setFontSize};
  Prop<Control, bool> FontBold{this, &Control::getFontBold, &Control::setFontBold};
  Prop<Control, bool> FontItalic{this, &Control::getFontItalic, &Control::setFontItalic};
  Prop<Control, bool> FontUnderline{this, &Control::getFontUnderline, &Control::setFontUnderline};
  Prop<Control, int> MousePointer{this, &Control::getMousePointer, &Control::setMousePointer};

  void Move(double left, double top, double width, double height);
  void Move(double left, double top);
  // Gives the control the focus, running the Validate of the control being
  // left first (when this one causes validation). False when the focus did not
  // move: refused by Validate, or the control cannot take the focus (then the
  // runtime error 5 is set, as the language raised it).
  bool SetFocus();
  void Refresh();
  // 0 brings the control to the front of its siblings, 1 sends it to the back.
  void ZOrder(int position = 0);

  // Events. Which of them a control raises depends on its kind.
  Event<> Click;
  Event<> DblClick;
  Event<> GotFocus;
  Event<> LostFocus;
  Event<> Change;
  Event<bool&> Validate;
  Event<int&, int> KeyDown;  // KeyCode (may be zeroed), Shift
  Event<int&, int> KeyUp;
  Event<int&> KeyPress;      // KeyAscii (may be changed or zeroed)

  // --- For the runtime and for authors of controls (the grid). ---

  // The widget while the window is loaded, else nullptr.
  QWidget* widget() const { return widget_; }
  bool IsLoaded() const { return widget_ != nullptr; }
  // Loads the window on first use, as touching a control does. False when it
  // cannot be loaded (the program has ended).
  bool Touch() const;
  // Controls that raise KeyDown/KeyPress themselves (the grid, whose keys
  // depend on its editor): the runtime still gives the window its key preview
  // (Form_KeyDown/Form_KeyPress, which may zero the key), but raises none of
  // the control's key events and leaves Enter and Esc to the control.
  virtual bool RaisesOwnKeyEvents() const { return false; }
  // Whether the control can ever hold the focus (labels, frames and pictures cannot).
  virtual bool CanHaveFocus() const { return true; }
  // Whether it can take the focus now: loaded, shown, enabled, up to the window.
  bool CanTakeFocusNow() const;
  // Whether a widget (the control's own or one inside it) belongs to this control.
  bool Owns(const QWidget* w) const;
  void SetIndex(int index) { index_ = index; }
  // Recomputes the stored twips from the widget after a layout moved it.
  void SyncGeometryFromWidget();

 protected:
  // Makes the widget; called at every load of the window, before the design.
  virtual QWidget* CreateWidget(QWidget* parent) = 0;
  // Back to the design defaults: called when the window unloads.
  virtual void ResetState() {}
  // Where contained controls go (containers only).
  virtual QWidget* ChildArea() const { return widget_; }
  // Places a contained control's widget (the tab container makes it a page).
  virtual void AdoptChild(Control& child);
  // Colours and focus policy as the control's kind shows them.
  virtual void ApplyColors();
  virtual void ApplyFocusPolicy();
  virtual long DefaultBackColor() const { return vbButtonFace; }
  virtual long DefaultForeColor() const { return vbButtonText; }
  // Swaps the widget for another one of the design (a multi-line text box).
  void ReplaceWidget(QWidget* replacement);
  // True while the window is being laid out (Design): no events then.
  bool Designing() const;
  // After the control was moved or sized from code.
  virtual void GeometryChanged() {}
  // False for controls without anything to show (the timer).
  virtual bool ShowsWidget() const { return true; }
  // A connection from the widget to the control, cut when the window unloads.
  void track(const QMetaObject::Connection& connection);

 private:
  friend class Form;
  friend class FormRuntime;

  void create(QWidget* parent);
  void detach();
  void applyBaseState();
  void applyGeometry();
  void applyFont();
  double geometry(int which) const;
  void setGeometryPart(int which, double twips);

  QString getTag() const;
  void setTag(const QString& v);
  bool getVisible() const;
  void setVisible(const bool& v);
  bool getEnabled() const;
  void setEnabled(const bool& v);
  bool getTabStop() const;
  void setTabStop(const bool& v);
  bool getCausesValidation() const;
  void setCausesValidation(const bool& v);
  int getTabIndex() const;
  void setTabIndex(const int& v);
  double getLeft() const { return geometry(0); }
  void setLeft(const double& v) { setGeometryPart(0, v); }
  double getTop() const { return geometry(1); }
  void setTop(const double& v) { setGeometryPart(1, v); }
  double getWidth() const { return geometry(2); }
  void setWidth(const double& v) { setGeometryPart(2, v); }
  double getHeight() const { return geometry(3); }
  void setHeight(const double& v) { setGeometryPart(3, v); }
  QString getToolTipText() const;
  void setToolTipText(const QString& v);
  long getBackColor() const;
  void setBackColor(const long& v);
  long getForeColor() const;
  void setForeColor(const long& v);
  QString getFontName() const;
  void setFontName(const QString& v);
  double getFontSize() const;
  void setFontSize(const double& v);
  bool getFontBold() const;
  void setFontBold(const bool& v);
  bool getFontItalic() const;
  void setFontItalic(const bool& v);
  bool getFontUnderline() const;
  void setFontUnderline(const bool& v);
  int getMousePointer() const;
  void setMousePointer(const int& v);

  // The design-independent state of every control, reset at unload.
  struct BaseState {
    QString tag;
    bool visible = true;
    bool enabled = true;
    bool tabStop = true;
    bool causesValidation = true;
    double geometry[4];
    bool geometrySet[4] = {false, false, false, false};
    QString toolTip;
    long backColor = -1;  // -1: the kind's default
    long foreColor = -1;
    QFont font;           // only what was set; the rest comes from the container
    int mousePointer = 0;
  };

  Form* form_;
  Control* container_ = nullptr;
  QString name_;
  int index_ = -1;
  QPointer<QWidget> widget_;
  std::vector<QMetaObject::Connection> connections_;
  BaseState base_;
};

// A control array: the elements share a name and their events carry the Index.
//   ControlArray<CommandButton> cmdNum{this, "cmdNum", 0, 10};
//   cmdNum.Click = [this](int Index) { cmdNum_Click(Index); };
//   cmdNum(3).Caption = "3";
template <class T>
class ControlArray {
 public:
  ControlArray(Form* form, const QString& name, int first, int last) {
    for (int i = first; i <= last; ++i) add(std::make_unique<T>(form, name), i);
  }
  ControlArray(Form* form, const QString& name, std::initializer_list<int> indexes) {
    for (int i : indexes) add(std::make_unique<T>(form, name), i);
  }
  ControlArray(Control& container, const QString& name, int first, int last) {
    for (int i = first; i <= last; ++i) add(std::make_unique<T>(container, name), i);
  }
  ControlArray(Control& container, const QString& name, std::initializer_list<int> indexes) {
    for (int i : indexes) add(std::make_unique<T>(container, name), i);
  }
  ControlArray(const ControlArray&) = delete;
  ControlArray& operator=(const ControlArray&) = delete;

  // The element of that index. A missing one sets the runtime error 340 and
  // gives the first element, so that a wrong index never crashes.
  T& operator()(int index) const {
    auto it = items_.find(index);
    if (it == items_.end()) {
      missingElement(index);
      return *items_.begin()->second;
    }
    return *it->second;
  }
  bool Exists(int index) const { return items_.count(index) != 0; }
  int Count() const { return int(items_.size()); }
  int LBound() const { return items_.begin()->first; }
  int UBound() const { return items_.rbegin()->first; }
  std::vector<T*> Items() const {
    std::vector<T*> out;
    for (auto& [i, c] : items_) out.push_back(c.get());
    return out;
  }

  Event<int> Click;
  Event<int> DblClick;
  Event<int> GotFocus;
  Event<int> LostFocus;
  Event<int> Change;
  Event<int, bool&> Validate;
  Event<int, int&, int> KeyDown;
  Event<int, int&, int> KeyUp;
  Event<int, int&> KeyPress;

 private:
  void add(std::unique_ptr<T> c, int i) {
    c->SetIndex(i);
    c->Click = [this, i] { Click(i); };
    c->DblClick = [this, i] { DblClick(i); };
    c->GotFocus = [this, i] { GotFocus(i); };
    c->LostFocus = [this, i] { LostFocus(i); };
    c->Change = [this, i] { Change(i); };
    c->Validate = [this, i](bool& Cancel) { Validate(i, Cancel); };
    c->KeyDown = [this, i](int& KeyCode, int Shift) { KeyDown(i, KeyCode, Shift); };
    c->KeyUp = [this, i](int& KeyCode, int Shift) { KeyUp(i, KeyCode, Shift); };
    c->KeyPress = [this, i](int& KeyAscii) { KeyPress(i, KeyAscii); };
    items_[i] = std::move(c);
  }
  static void missingElement(int index);

  std::map<int, std::unique_ptr<T>> items_;
};

namespace forms {
void RaiseMissingElement(int index);
}

template <class T>
void ControlArray<T>::missingElement(int index) {
  forms::RaiseMissingElement(index);
}
