#pragma once
// The small pieces every window and control is built from: properties that read
// and assign like the language's (txtDeptNo.Text = "", if (cmdExec.Enabled)),
// events that a window binds to its handlers, and the runtime's constants.

#include <QString>
#include <functional>
#include <type_traits>
#include <utility>

// Show styles.
constexpr int vbModeless = 0;
constexpr int vbModal = 1;

// Why a window is asked to unload (Form_QueryUnload's UnloadMode).
constexpr int vbFormControlMenu = 0;  // the title-bar close
constexpr int vbFormCode = 1;         // Unload from code
constexpr int vbAppWindows = 2;
constexpr int vbAppTaskManager = 3;

// Mouse pointers.
constexpr int vbDefault = 0;
constexpr int vbArrow = 1;
constexpr int vbIbeam = 3;
constexpr int vbHourglass = 11;

// Window border styles and states.
constexpr int vbBSNone = 0;
constexpr int vbFixedSingle = 1;
constexpr int vbSizable = 2;
constexpr int vbFixedDialog = 3;
constexpr int vbFixedToolWindow = 4;
constexpr int vbNormal = 0;
constexpr int vbMinimized = 1;
constexpr int vbMaximized = 2;

// Text alignment of boxes and labels.
constexpr int vbLeftJustify = 0;
constexpr int vbRightJustify = 1;
constexpr int vbCenter = 2;

// Check box values.
constexpr int vbUnchecked = 0;
constexpr int vbChecked = 1;
constexpr int vbGrayed = 2;

// Colours are the platform's OLE colour integers: 0xBBGGRR, or a system colour
// with the high bit set.
constexpr long vbBlack = 0x000000;
constexpr long vbRed = 0x0000FF;
constexpr long vbGreen = 0x00FF00;
constexpr long vbYellow = 0x00FFFF;
constexpr long vbBlue = 0xFF0000;
constexpr long vbMagenta = 0xFF00FF;
constexpr long vbCyan = 0xFFFF00;
constexpr long vbWhite = 0xFFFFFF;
constexpr long vbScrollBars = 0x80000000L;
constexpr long vbDesktop = 0x80000001L;
constexpr long vbWindowBackground = 0x80000005L;
constexpr long vbWindowText = 0x80000008L;
constexpr long vbHighlight = 0x8000000DL;
constexpr long vbHighlightText = 0x8000000EL;
constexpr long vbButtonFace = 0x8000000FL;
constexpr long vbGrayText = 0x80000011L;
constexpr long vbButtonText = 0x80000012L;

constexpr long RGB(int red, int green, int blue) {
  return (red & 0xFF) | ((green & 0xFF) << 8) | (long(blue & 0xFF) << 16);
}

// A property of an object, read with () or by conversion and set by assignment.
// It forwards to the owner's getter and setter, so reading a control's property
// is what loads its window.
template <class Owner, class T>
class Prop {
 public:
  using Getter = T (Owner::*)() const;
  using Setter = void (Owner::*)(const T&);
  Prop(Owner* owner, Getter get, Setter set) : owner_(owner), get_(get), set_(set) {}
  Prop(const Prop&) = delete;

  T operator()() const { return (owner_->*get_)(); }
  operator T() const { return (owner_->*get_)(); }

  Prop& operator=(const T& value) {
    (owner_->*set_)(value);
    return *this;
  }
  // txtA.Text = txtB.Text copies the value.
  Prop& operator=(const Prop& other) { return *this = other(); }
  template <class O2>
  Prop& operator=(const Prop<O2, T>& other) {
    return *this = other();
  }
  template <class U>
  Prop& operator+=(const U& value) {
    return *this = T((*this)() + value);
  }
  template <class U>
  Prop& operator-=(const U& value) {
    return *this = T((*this)() - value);
  }
  template <class U>
  bool operator==(const U& value) const {
    return (*this)() == value;
  }

 private:
  Owner* owner_;
  Getter get_;
  Setter set_;
};

// A property that can only be read.
template <class Owner, class T>
class ReadOnlyProp {
 public:
  using Getter = T (Owner::*)() const;
  ReadOnlyProp(Owner* owner, Getter get) : owner_(owner), get_(get) {}
  ReadOnlyProp(const ReadOnlyProp&) = delete;
  ReadOnlyProp& operator=(const ReadOnlyProp&) = delete;
  T operator()() const { return (owner_->*get_)(); }
  operator T() const { return (owner_->*get_)(); }
  template <class U>
  bool operator==(const U& value) const {
    return (*this)() == value;
  }

 private:
  Owner* owner_;
  Getter get_;
};

// One element of an indexed property, as tabPage.TabEnabled(3) = false returns it.
template <class Owner, class T>
class IndexedRef {
 public:
  using Getter = T (Owner::*)(int) const;
  using Setter = void (Owner::*)(int, const T&);
  IndexedRef(Owner* owner, int index, Getter get, Setter set)
      : owner_(owner), index_(index), get_(get), set_(set) {}
  operator T() const { return (owner_->*get_)(index_); }
  T operator()() const { return (owner_->*get_)(index_); }
  const IndexedRef& operator=(const T& value) const {
    (owner_->*set_)(index_, value);
    return *this;
  }
  const IndexedRef& operator=(const IndexedRef& other) const { return *this = other(); }
  template <class U>
  bool operator==(const U& value) const {
    return (*this)() == value;
  }

 private:
  Owner* owner_;
  int index_;
  Getter get_;
  Setter set_;
};

namespace forms {
// Counts the program's handlers that are running, so that simulated keys wait
// until the current key has been handled (see SendKeys).
class HandlerScope {
 public:
  HandlerScope();
  ~HandlerScope();
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;
};
// False once the program has ended, and while a window is being laid out.
bool EventsEnabled();
}  // namespace forms

// An event of a control: the window binds a handler, the runtime raises it.
//   cmdExec.Click.bind(this, &fmBVR640::cmdExec_Click);
//   txtDeptNo.Validate = [this](bool& Cancel) { txtDeptNo_Validate(Cancel); };
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  Event& operator=(Handler handler) {
    handler_ = std::move(handler);
    return *this;
  }
  template <class C>
  void bind(C* object, void (C::*handler)(Args...)) {
    handler_ = [object, handler](Args... args) { (object->*handler)(std::forward<Args>(args)...); };
  }
  explicit operator bool() const { return bool(handler_); }

  // Raises the event; nothing happens without a handler or after the program ended.
  void operator()(Args... args) const {
    if (!handler_ || !forms::EventsEnabled()) return;
    forms::HandlerScope scope;
    Handler keep = handler_;  // the handler may rebind the event
    keep(std::forward<Args>(args)...);
  }

 private:
  Handler handler_;
};

// Binds control.Event to the window's handler control_Event:
//   BVR_ON(txtDeptNo, Validate);  ->  txtDeptNo.Validate.bind(this, &ThisWindow::txtDeptNo_Validate)
#define BVR_ON(control, event) \
  (control).event.bind(this, &std::remove_cvref_t<decltype(*this)>::control##_##event)
