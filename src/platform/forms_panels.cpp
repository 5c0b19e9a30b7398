/*
 * Draws and lays out two containers: a panel with a caption, a percentage fill and docking, and a
 * tab container that shows one child control at a time. The property values of a panel live in
 * Panel, and PanelWidget looks up its owner to paint them and to report clicks; its resizes run
 * LayoutDocked for the panels inside it. In the tab container, pages_, the tab bar and the page
 * stack share one index and must stay in step. Clicks on a tab, and CurrTab set outside design, go
 * through trySwitch, where a Switch handler can refuse.
 */
#include "platform/forms_panels.h"

#include <QList>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>
#include <algorithm>
#include <qdrawutil.h>

#include "platform/forms_runtime.h"
#include "platform/forms_screen.h"

// --- Panel

class PanelWidget : public QWidget {
 public:
  explicit PanelWidget(QWidget* parent) : QWidget(parent) {}
  // May be null, so callers check it; align then answers 0, which LayoutDocked leaves in place.
  Panel* owner() const { return static_cast<Panel*>(FormRuntime::instance().exactControl(this)); }
  int align() const {
    Panel* p = owner();
    return p ? p->align_ : 0;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    Panel* p = owner();
    if (!p) return;
    QPainter painter(this);
    const QRect r = rect();
    const QColor back = palette().color(QPalette::Window);
    painter.fillRect(r, back);
    QRect flood = r;
    // Whole pixels, rounded down: a panel 200 wide at 25 percent is filled over 50 pixels, x 0 to
    // 49.
    flood.setWidth(r.width() * p->floodPercent_ / 100);
    if (p->floodPercent_ > 0) painter.fillRect(flood, OleColor(p->floodColor_));
    // Drawn after both fills, which would otherwise cover the sunken edge.
    qDrawShadePanel(&painter, r, palette(), true, 1);
    if (!p->caption_.isEmpty()) {
      const int flags = (p->alignment_ == vbRightJustify ? Qt::AlignRight
                         : p->alignment_ == vbCenter    ? Qt::AlignHCenter
                                                        : Qt::AlignLeft) |
                        Qt::AlignVCenter | Qt::TextWordWrap;
      const QRect text = r.adjusted(4, 2, -4, -2);
      // Over the flood the caption takes the background colour, so it stays readable.
      painter.setClipRect(QRect(flood.right() + 1, r.top(), r.width(), r.height()));
      painter.setPen(palette().color(QPalette::WindowText));
      painter.drawText(text, flags, p->caption_);
      if (p->floodPercent_ > 0) {
        painter.setClipRect(flood);
        painter.setPen(back);
        painter.drawText(text, flags, p->caption_);
      }
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) pressed_ = true;
  }
  // A click needs the left button pressed and released inside the panel. pressed_ is cleared
  // before the handler runs, and the widget is not used after it.
  void mouseReleaseEvent(QMouseEvent* e) override {
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    if (click)
      if (Panel* p = owner()) p->Click();
  }
  // Qt sends this in place of the second press, so pressed_ stays false and the second release
  // raises no further Click: a double click gives Click, then DblClick.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton)
      if (Panel* p = owner()) p->DblClick();
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    Panel::LayoutDocked(this);
  }

 private:
  bool pressed_ = false;
};

QWidget* Panel::CreateWidget(QWidget* parent) { return new PanelWidget(parent); }

// The same values as the field initialisers in the class, so a reset panel starts like a new one;
// keep the two in step.
void Panel::ResetState() {
  caption_.clear();
  floodPercent_ = 0;
  floodColor_ = 0xC00000;
  alignment_ = vbLeftJustify;
  align_ = 0;
}

// paintEvent takes its colours from the palette, so a colour change needs a repaint.
void Panel::ApplyColors() {
  Control::ApplyColors();
  if (widget()) widget()->update();
}

// Gives each docked panel its strip and shrinks the free rectangle by it. In a container of 300 by
// 200, a top panel 20 high takes the full width, a left panel 50 wide after it gets the remaining
// height of 180, and a filling panel gets 250 by 180. Edge panels keep their own thickness, and
// their order among the children decides who gets the corners.
void Panel::LayoutDocked(QWidget* container) {
  if (!container) return;
  QRect free = container->rect();
  // The edges first, whatever their order: a filling panel takes what they leave.
  QList<PanelWidget*> docked;
  for (QObject* o : container->children()) {
    // PanelWidget has no Q_OBJECT macro, so qobject_cast cannot pick it out.
    auto* w = dynamic_cast<PanelWidget*>(o);
    // isHidden rather than !isVisible: panels in a window that is not on the screen yet must be
    // laid out too.
    if (!w || w->isHidden()) continue;
    docked.append(w);
  }
  // Stable, so panels docked to edges keep their relative order; only the filling ones move to the
  // end.
  std::stable_partition(docked.begin(), docked.end(), [](PanelWidget* w) { return w->align() != 5; });
  for (PanelWidget* w : docked) {
    const int a = w->align();
    QRect r;
    switch (a) {
      case 1:
        r = QRect(free.left(), free.top(), free.width(), w->height());
        free.setTop(r.bottom() + 1);
        break;
      case 2:
        r = QRect(free.left(), free.bottom() - w->height() + 1, free.width(), w->height());
        free.setBottom(r.top() - 1);
        break;
      case 3:
        r = QRect(free.left(), free.top(), w->width(), free.height());
        free.setLeft(r.right() + 1);
        break;
      case 4:
        r = QRect(free.right() - w->width() + 1, free.top(), w->width(), free.height());
        free.setRight(r.left() - 1);
        break;
      // The free rectangle is not reduced, so several filling panels get the same area.
      case 5:
        r = free;
        break;
      default:
        continue;
    }
    if (w->geometry() != r) w->setGeometry(r);
    if (Panel* p = w->owner()) p->SyncGeometryFromWidget();
  }
}

// Touch is called for its effect of loading the window; the stored value is returned whatever it
// answers. The other getters of Panel work the same way.
QString Panel::getCaption() const {
  Touch();
  return caption_;
}
// The widget may be used only after Touch has succeeded; the setters below keep to the same rule.
void Panel::setCaption(const QString& v) {
  if (!Touch()) return;
  caption_ = v;
  widget()->update();
}
int Panel::getFloodPercent() const {
  Touch();
  return floodPercent_;
}
void Panel::setFloodPercent(const int& v) {
  if (!Touch()) return;
  // The limits keep the fill within the panel: 130 is stored as 100, and -5 as 0.
  floodPercent_ = std::clamp(v, 0, 100);
  widget()->update();
}
long Panel::getFloodColor() const {
  Touch();
  return floodColor_;
}
void Panel::setFloodColor(const long& v) {
  if (!Touch()) return;
  floodColor_ = v;
  widget()->update();
}
int Panel::getAlignment() const {
  Touch();
  return alignment_;
}
void Panel::setAlignment(const int& v) {
  if (!Touch()) return;
  alignment_ = v;
  widget()->update();
}
int Panel::getAlign() const {
  Touch();
  return align_;
}
void Panel::setAlign(const int& v) {
  if (!Touch()) return;
  align_ = std::clamp(v, 0, 5);
  // The whole container is laid out again, since the neighbours gain or lose room too. A panel set
  // back to 0 stays where it was last placed.
  LayoutDocked(widget()->parentWidget());
}

// --- IndexTab

// The tab strip asks the container before a page changes.
class TabStrip : public QTabBar {
 public:
  using QTabBar::QTabBar;
  // Set by the IndexTabWidget constructor; while it is null, presses do nothing.
  IndexTab* owner = nullptr;

 protected:
  // Does not call QTabBar's own handler, which would change the tab before Switch could refuse.
  // Presses beside the tabs or on an unavailable one are ignored.
  void mousePressEvent(QMouseEvent* e) override {
    const int i = tabAt(e->position().toPoint());
    if (e->button() != Qt::LeftButton || i < 0 || !isTabEnabled(i) || !owner) return;
    owner->trySwitch(i);
  }
  void mouseReleaseEvent(QMouseEvent*) override {}
  // QTabBar changes tabs on the wheel by default, which would bypass Switch.
  void wheelEvent(QWheelEvent*) override {}
};

class IndexTabWidget : public QWidget {
 public:
  explicit IndexTabWidget(IndexTab* tab, QWidget* parent) : QWidget(parent) {
    bar = new TabStrip(this);
    bar->owner = tab;
    // Without focus the bar gets no arrow keys, another way to change tabs past Switch.
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setDrawBase(true);
    stack = new QStackedWidget(this);
  }
  // The tabs across the top, the pages below; placed at once, also while hidden.
  void place() {
    const int h = bar->sizeHint().height();
    bar->setGeometry(0, 0, width(), h);
    // The limit of 0 matters when the container is lower than the tab bar.
    stack->setGeometry(0, h, width(), std::max(0, height() - h));
  }
  TabStrip* bar;
  QStackedWidget* stack;

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (auto* t = static_cast<IndexTab*>(FormRuntime::instance().exactControl(this))) t->layoutPages();
  }
};

QWidget* IndexTab::CreateWidget(QWidget* parent) {
  pages_.clear();
  return new IndexTabWidget(this, parent);
}

void IndexTab::ResetState() { pages_.clear(); }

IndexTabWidget* IndexTab::tabs() const { return static_cast<IndexTabWidget*>(widget()); }

// Appends the child at the same index in pages_, the stack and the bar. The provisional caption
// counts from 0, so the first page is "Tab 0".
void IndexTab::AdoptChild(Control& child) {
  IndexTabWidget* t = tabs();
  if (!t || !child.widget()) return;
  pages_.push_back(&child);
  t->stack->addWidget(child.widget());
  // Qt makes the first tab added the current one; blocking keeps that from being signalled as a
  // page change.
  QSignalBlocker block(t->bar);
  t->bar->addTab(QString("Tab %1").arg(pages_.size() - 1));
  layoutPages();
}

void IndexTab::layoutPages() {
  IndexTabWidget* t = tabs();
  if (!t) return;
  t->place();
  for (Control* page : pages_) {
    if (!page->widget()) continue;
    // QStackedWidget sizes only the page in front, so the others are set here too. The rectangle
    // is relative to the stack, which is the parent of the pages.
    page->widget()->setGeometry(t->stack->rect());
    page->SyncGeometryFromWidget();
  }
}

// Raises Switch even when newTab is already in front, then moves bar and stack together. Returns
// false when the change was refused or could not be made, true also when the page was already
// there.
bool IndexTab::trySwitch(int newTab) {
  IndexTabWidget* t = tabs();
  if (!t) return false;
  const int old = t->stack->currentIndex();
  int cancel = 0;
  Switch(old, newTab, cancel);
  // The handler can run code that drops the widget, so tabs() is asked again before t->stack is
  // read; keep this order of tests.
  if (cancel || !tabs() || newTab < 0 || newTab >= t->stack->count()) return false;
  if (newTab != old) {
    QSignalBlocker block(t->bar);
    t->bar->setCurrentIndex(newTab);
    t->stack->setCurrentIndex(newTab);
  }
  return true;
}

int IndexTab::getCurrTab() const { return Touch() ? tabs()->stack->currentIndex() : 0; }
void IndexTab::setCurrTab(const int& v) {
  // Setting the page already in front does nothing, unlike a click on its tab, which raises
  // Switch.
  if (!Touch() || v < 0 || v >= int(pages_.size()) || v == getCurrTab()) return;
  // While the window is being designed the page is set directly, without raising Switch.
  if (Designing()) {
    QSignalBlocker block(tabs()->bar);
    tabs()->bar->setCurrentIndex(v);
    tabs()->stack->setCurrentIndex(v);
    return;
  }
  trySwitch(v);
}
int IndexTab::getNumTabs() const { return Touch() ? int(pages_.size()) : 0; }

QString IndexTab::getCaption() const {
  if (!Touch()) return {};
  QStringList captions;
  for (int i = 0; i < tabs()->bar->count(); ++i) captions << tabs()->bar->tabText(i);
  return captions.join('|');
}
// Captions go to the tabs by position: "A|B|C" on two tabs sets A and B and drops C, while a
// shorter list leaves the remaining tabs as they were.
void IndexTab::setCaption(const QString& v) {
  if (!Touch()) return;
  const QStringList captions = v.split('|');
  for (int i = 0; i < captions.size() && i < tabs()->bar->count(); ++i) tabs()->bar->setTabText(i, captions[i]);
}
QString IndexTab::getTabCaption(int index) const { return Touch() ? tabs()->bar->tabText(index) : QString(); }
void IndexTab::setTabCaption(int index, const QString& v) {
  if (Touch()) tabs()->bar->setTabText(index, v);
}
// An index outside the tabs gives false, as QTabBar answers it.
bool IndexTab::getTabEnabled(int index) const { return Touch() && tabs()->bar->isTabEnabled(index); }
void IndexTab::setTabEnabled(int index, const bool& v) {
  if (Touch()) tabs()->bar->setTabEnabled(index, v);
}
