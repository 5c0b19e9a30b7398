#pragma once
// Panels and the tab container: the message-bar panel with its flood display
// (also a plain container and layout holder), and the tab container whose
// direct child controls are its pages.

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/forms_control.h"

class Panel : public Control {
 public:
  using Control::Control;
  QString TypeName() const override { return "Panel"; }
  bool CanHaveFocus() const override { return false; }

  Prop<Panel, QString> Caption{this, &Panel::getCaption, &Panel::setCaption};
  // 0 to 100: that share of the panel, from the left, is filled behind the caption.
  Prop<Panel, int> FloodPercent{this, &Panel::getFloodPercent, &Panel::setFloodPercent};
  Prop<Panel, long> FloodColor{this, &Panel::getFloodColor, &Panel::setFloodColor};
  // Caption placement: vbLeftJustify, vbRightJustify or vbCenter.
  Prop<Panel, int> Alignment{this, &Panel::getAlignment, &Panel::setAlignment};
  // Docking in the container: 0 none, 1 top, 2 bottom, 3 left, 4 right, 5 the rest.
  Prop<Panel, int> Align{this, &Panel::getAlign, &Panel::setAlign};

  // Lays the docked panels of a container out again (the runtime calls it on resizes).
  static void LayoutDocked(QWidget* container);

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void ResetState() override;
  void ApplyColors() override;
  void GeometryChanged() override { LayoutDocked(widget()); }

 private:
  friend class PanelWidget;
  QString getCaption() const;
  void setCaption(const QString& v);
  int getFloodPercent() const;
  void setFloodPercent(const int& v);
  long getFloodColor() const;
  void setFloodColor(const long& v);
  int getAlignment() const;
  void setAlignment(const int& v);
  int getAlign() const;
  void setAlign(const int& v);

  QString caption_;
  int floodPercent_ = 0;
  long floodColor_ = 0xC00000;  // dark blue
  int alignment_ = vbLeftJustify;
  int align_ = 0;
};

// Each control placed directly in the tab container is one page, in design order.
class IndexTab : public Control {
 public:
  using Control::Control;
  QString TypeName() const override { return "IndexTab"; }
  bool CanHaveFocus() const override { return false; }

  // The page in front, from 0. Setting it raises Switch, which may refuse.
  Prop<IndexTab, int> CurrTab{this, &IndexTab::getCurrTab, &IndexTab::setCurrTab};
  ReadOnlyProp<IndexTab, int> NumTabs{this, &IndexTab::getNumTabs};
  // The page captions joined by "|".
  Prop<IndexTab, QString> Caption{this, &IndexTab::getCaption, &IndexTab::setCaption};
  IndexedRef<IndexTab, QString> TabCaption(int index) {
    return {this, index, &IndexTab::getTabCaption, &IndexTab::setTabCaption};
  }
  // An unavailable page cannot be chosen by the user.
  IndexedRef<IndexTab, bool> TabEnabled(int index) {
    return {this, index, &IndexTab::getTabEnabled, &IndexTab::setTabEnabled};
  }

  // Before the page changes (a click on a tab, also on the front one, or
  // CurrTab set by code); a Cancel keeps the old page.
  Event<int, int, int&> Switch;

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void ResetState() override;
  void AdoptChild(Control& child) override;
  void GeometryChanged() override { layoutPages(); }

 private:
  friend class IndexTabWidget;
  friend class TabStrip;
  class IndexTabWidget* tabs() const;
  int getCurrTab() const;
  void setCurrTab(const int& v);
  int getNumTabs() const;
  QString getCaption() const;
  void setCaption(const QString& v);
  QString getTabCaption(int index) const;
  void setTabCaption(int index, const QString& v);
  bool getTabEnabled(int index) const;
  void setTabEnabled(int index, const bool& v);
  bool trySwitch(int newTab);
  void layoutPages();

  std::vector<Control*> pages_;
};
