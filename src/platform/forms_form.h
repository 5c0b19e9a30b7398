#pragma once
// A window of the program. The object exists without being loaded; touching it
// (a property, a control, Show) loads it: the widgets are made, Design lays them
// out and Form_Load runs, once per load. Hide keeps everything; Unload (or the
// title-bar close) asks Form_QueryUnload and then drops the widgets, so that the
// next use loads afresh.
//
//   class frmSure : public Form {
//    public:
//     frmSure() : Form("frmSure") { BVR_ON(cmdOK, Click); }
//     CommandButton cmdOK{this, "cmdOK"};
//     void cmdOK_Click() { mbAnswer = true; Hide(); }
//    protected:
//     void Design() override { Caption = "訊息視窗"; Move(0, 0, 6195, 5400); ... }
//   };

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/forms_base.h"
#include "platform/forms_control.h"

class QEventLoop;
class FormWindow;

class Form {
 public:
  explicit Form(const QString& name);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  QString Name() const { return name_; }

  // --- Life ---
  void Load();
  bool IsLoaded() const { return state_ != State::Unloaded; }
  // vbModeless shows and returns; vbModal returns once the window is hidden or
  // unloaded. A window already shown cannot be shown modally (runtime error 400).
  void Show(int style = vbModeless);
  void Hide();
  // Asks Form_QueryUnload (vbFormCode) and Form_Unload; false when one refused.
  bool Unload();
  bool ShownModally() const { return modalLoop_ != nullptr; }

  // --- Properties ---
  Prop<Form, QString> Caption{this, &Form::getCaption, &Form::setCaption};
  Prop<Form, QString> Tag{this, &Form::getTag, &Form::setTag};
  // Position of the window on the screen and size of its inside, in twips.
  Prop<Form, double> Left{this, &Form::getLeft, &Form::setLeft};
  Prop<Form, double> Top{this, &Form::getTop, &Form::setTop};
  Prop<Form, double> Width{this, &Form::getWidth, &Form::setWidth};
  Prop<Form, double> Height{this, &Form::getHeight, &Form::setHeight};
  ReadOnlyProp<Form, double> ScaleWidth{this, &Form::getWidth};
  ReadOnlyProp<Form, double> ScaleHeight{this, &Form::getHeight};
  Prop<Form, bool> Visible{this, &Form::getVisible, &Form::setVisible};
  Prop<Form, bool> Enabled{this, &Form::getEnabled, &Form::setEnabled};
  // The window sees every key before the control that has the focus; the key
  // still reaches the control unless the window's handler zeroes it.
  Prop<Form, bool> KeyPreview{this, &Form::getKeyPreview, &Form::setKeyPreview};
  Prop<Form, int> BorderStyle{this, &Form::getBorderStyle, &Form::setBorderStyle};
  Prop<Form, bool> ControlBox{this, &Form::getControlBox, &Form::setControlBox};
  Prop<Form, bool> MinButton{this, &Form::getMinButton, &Form::setMinButton};
  Prop<Form, bool> MaxButton{this, &Form::getMaxButton, &Form::setMaxButton};
  Prop<Form, bool> ShowInTaskbar{this, &Form::getShowInTaskbar, &Form::setShowInTaskbar};
  Prop<Form, int> WindowState{this, &Form::getWindowState, &Form::setWindowState};
  Prop<Form, int> MousePointer{this, &Form::getMousePointer, &Form::setMousePointer};
  Prop<Form, long> BackColor{this, &Form::getBackColor, &Form::setBackColor};
  Prop<Form, QString> FontName{this, &Form::getFontName, &Form::setFontName};
  Prop<Form, double> FontSize{this, &Form::getFontSize, &Form::setFontSize};
  Prop<Form, bool> FontBold{this, &Form::getFontBold, &Form::setFontBold};

  void Move(double left, double top, double width, double height);
  void Move(double left, double top);
  void Refresh();

  // The control that has (or last had) the focus on this window; nullptr when none.
  Control* ActiveControl() const;
  // Every control of the window, those inside frames, panels and tabs included,
  // in design order (the elements of a control array one after the other).
  std::vector<Control*> Controls() const;
  // The control of that name (and index, for an array element), or nullptr.
  Control* FindControl(const QString& name, int index = -1) const;

  // --- Events: a window overrides those it handles. ---
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_Resize() {}
  virtual void Form_Click() {}
  virtual void Form_KeyDown(int& KeyCode, int Shift) { (void)KeyCode, (void)Shift; }
  virtual void Form_KeyUp(int& KeyCode, int Shift) { (void)KeyCode, (void)Shift; }
  virtual void Form_KeyPress(int& KeyAscii) { (void)KeyAscii; }
  // Cancel refuses the close; UnloadMode is vbFormControlMenu, vbFormCode...
  virtual void Form_QueryUnload(int& Cancel, int UnloadMode) { (void)Cancel, (void)UnloadMode; }
  virtual void Form_Unload(int& Cancel) { (void)Cancel; }

  // --- For the runtime, for authors of controls, and for tests. ---

  // The top-level widget while loaded, else nullptr.
  QWidget* window() const;
  // Test seam: called inside every modal show, once the window is up; the hook
  // acts on the window (clicks, keys) and normally ends with it hidden.
  static void SetModalHook(std::function<void(Form&)> hook);

 protected:
  // The window as drawn: sizes, captions, colours and the design values of the
  // controls. Runs at every load, before Form_Load, with events off.
  virtual void Design() {}

 private:
  friend class Control;
  friend class FormRuntime;
  friend class FormWindow;
  friend void EndProgram();
  enum class State { Unloaded, Loading, Loaded };

  bool ensureLoaded();
  void registerControl(Control* c);
  void unregisterControl(Control* c);
  void unloadSilently();
  bool requestUnload(int mode);
  void showWindow();
  void applyWindowFlags();
  void applyTabOrder();
  int tabIndexOf(const Control* c) const;
  void setTabIndexOf(const Control* c, int index);
  void onWindowHidden();
  void onWindowActivated();
  void quitModalLoop();
  double geometry(int which) const;
  void setGeometryPart(int which, double twips);
  void applyGeometry();

  QString getCaption() const;
  void setCaption(const QString& v);
  QString getTag() const;
  void setTag(const QString& v);
  double getLeft() const { return geometry(0); }
  void setLeft(const double& v) { setGeometryPart(0, v); }
  double getTop() const { return geometry(1); }
  void setTop(const double& v) { setGeometryPart(1, v); }
  double getWidth() const { return geometry(2); }
  void setWidth(const double& v) { setGeometryPart(2, v); }
  double getHeight() const { return geometry(3); }
  void setHeight(const double& v) { setGeometryPart(3, v); }
  bool getVisible() const;
  void setVisible(const bool& v);
  bool getEnabled() const;
  void setEnabled(const bool& v);
  bool getKeyPreview() const;
  void setKeyPreview(const bool& v);
  int getBorderStyle() const;
  void setBorderStyle(const int& v);
  bool getControlBox() const;
  void setControlBox(const bool& v);
  bool getMinButton() const;
  void setMinButton(const bool& v);
  bool getMaxButton() const;
  void setMaxButton(const bool& v);
  bool getShowInTaskbar() const;
  void setShowInTaskbar(const bool& v);
  int getWindowState() const;
  void setWindowState(const int& v);
  int getMousePointer() const;
  void setMousePointer(const int& v);
  long getBackColor() const;
  void setBackColor(const long& v);
  QString getFontName() const;
  void setFontName(const QString& v);
  double getFontSize() const;
  void setFontSize(const double& v);
  bool getFontBold() const;
  void setFontBold(const bool& v);

  // What a load starts from; reset at every unload.
  struct WindowState_ {
    QString caption;
    QString tag;
    double geometry[4] = {0, 0, 4800, 3600};
    bool positionSet = false;
    bool enabled = true;
    bool keyPreview = false;
    int borderStyle = vbSizable;
    bool controlBox = true;
    int minButton = -1;  // -1: as the border style has it
    int maxButton = -1;
    int showInTaskbar = -1;
    int windowState = vbNormal;
    int mousePointer = vbDefault;
    long backColor = vbButtonFace;
    QFont font;
  };

  QString name_;
  State state_ = State::Unloaded;
  std::vector<Control*> controls_;
  std::vector<const Control*> tabOrder_;  // the controls by TabIndex
  QPointer<FormWindow> window_;
  WindowState_ ws_;
  Control* activeControl_ = nullptr;
  QEventLoop* modalLoop_ = nullptr;
  bool validating_ = false;
  bool unloading_ = false;
  bool dying_ = false;
};

// Unload statement: Unload(frmCode).
inline bool Unload(Form& form) { return form.Unload(); }

// The single instance of a window class, created on first use and kept.
//   DefaultInstance<frmSure>().SHOWMSG(gvMsg, "", "N");
namespace forms {
void RememberDefaultInstance(Form* form, void (*destroy)(Form*));
}
template <class F>
F& DefaultInstance() {
  static F* instance = nullptr;
  if (!instance) {
    instance = new F();
    forms::RememberDefaultInstance(instance, [](Form* f) {
      delete static_cast<F*>(f);
      instance = nullptr;
    });
  }
  return *instance;
}
// Destroys every default instance (tests start each case from fresh windows).
void DestroyDefaultInstances();

// The windows that exist now (loaded or not), in creation order.
std::vector<Form*> AllForms();

// Ends the program at once: every window closes without its events, modal
// shows return, and no further event of any window runs. The real program then
// exits; a test installs a hook instead and reads ProgramEnded().
void EndProgram();
bool ProgramEnded();
void SetEndProgramHook(std::function<void()> hook);  // nullptr: the default (exit)
void ResetProgramEnded();                             // tests only
