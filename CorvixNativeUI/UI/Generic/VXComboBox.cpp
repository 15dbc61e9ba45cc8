/*
 * Tracks through two notifications whether a combo box's list is open, and while it is, gives the
 * list's table the chosen delegate at drawing time. Creation by make and loading from a nib both
 * end in commonInit, which registers the observers once. A draw with the list open walks from the
 * box's window to the pop-up child window, its clip view and its table, and gives up quietly at
 * the first piece that is absent.
 */
#include "CorvixNativeUI/UI/Generic/VXComboBox.h"

#include "CorvixNativeUI/Core/Queues/ThreadAdditions.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

const char VXComboBox::AssociatedKey::dataSource[] = "dataSource";
const char VXComboBox::AssociatedKey::tableViewDelegate[] = "tableViewDelegate";

VX_CLASS(VXComboBox, .superclass = "NSComboBox",
         .instanceMethods = {
             {"initWithFrame:", &VXComboBox::initWithFrame},
             {"awakeFromNib", &VXComboBox::awakeFromNib},
             {"tableViewDelegate", &VXComboBox::tableViewDelegate},
             {"setTableViewDelegate:", &VXComboBox::setTableViewDelegate},
             {"monobjcTableViewDelegate", &VXComboBox::monobjcTableViewDelegate},
             {"setMonobjcTableViewDelegate:", &VXComboBox::setMonobjcTableViewDelegate},
             {"willPopUp:", &VXComboBox::willPopUp},
             {"willDismiss:", &VXComboBox::willDismiss},
         });

objc::Ref<VXComboBox> VXComboBox::make(ns::Rect frame) {
  auto box = std::make_shared<VXComboBox>();
  box->initWithFrame(frame);
  return box;
}

VXComboBox::~VXComboBox() {
  for (const auto& token : observers_) ns::NotificationCenter::defaultCenter()->removeObserver(objc::Value(token));
}

void VXComboBox::initWithFrame(ns::Rect frame) {
  setFrame(frame);
  commonInit();
}

void VXComboBox::awakeFromNib() { commonInit(); }

void VXComboBox::commonInit() {
  // A second call, such as awakeFromNib after initWithFrame, would otherwise register both
  // observers again.
  if (isInitialized_) return;
  isInitialized_ = true;
  isPopUpOpen_ = false;
  const auto center = ns::NotificationCenter::defaultCenter();
  // The centre keeps the blocks, so a strong capture would keep the box alive and its destructor,
  // which removes the observers, from running.
  const objc::Weak<VXComboBox> weak = std::static_pointer_cast<VXComboBox>(self());
  observers_.push_back(center->addObserver(willPopUpNotification, objc::Value(self()), [weak](const auto& n) {
    if (const auto box = weak.lock()) box->willPopUp(n);
  }));
  observers_.push_back(center->addObserver(willDismissNotification, objc::Value(self()), [weak](const auto& n) {
    if (const auto box = weak.lock()) box->willDismiss(n);
  }));
}

void VXComboBox::setTableViewDelegate(const objc::Value& delegate) {
  const objc::Id* object = delegate.object();
  // A value that holds no object gives a null pointer here, so the pointer is tested before the
  // reference behind it.
  if (object && *object && objc::conformsToProtocol(delegate, "NSTableViewDelegate"))
    tableViewDelegate_ = *object;
  else
    tableViewDelegate_.reset();
}

void VXComboBox::willPopUp(const objc::Ref<ns::Notification>&) { isPopUpOpen_ = true; }

void VXComboBox::willDismiss(const objc::Ref<ns::Notification>&) { isPopUpOpen_ = false; }

void VXComboBox::draw(ns::Rect dirtyRect) {
  NS_MAIN_THREAD_ONLY();
  if (isPopUpOpen_) installTableViewDelegate();
  ns::ComboBox::draw(dirtyRect);
}

objc::Ref<ns::Window> VXComboBox::comboBoxPopUpWindow() const {
  if (!isPopUpOpen_) return nullptr;
  const auto own = window();
  if (!own) return nullptr;
  for (const auto& child : own->childWindows())
    if (child->objcClass().name() == windowClassName_) return child;
  return nullptr;
}

// Takes the first clip view or scroll view among the content view's direct subviews; deeper levels
// are not searched.
objc::Ref<ns::ClipView> VXComboBox::clipViewOfPopUpWindow(const objc::Ref<ns::Window>& window) {
  const auto content = window ? window->contentView() : nullptr;
  if (!content) return nullptr;
  for (const auto& subview : content->subviews()) {
    if (auto clip = std::dynamic_pointer_cast<ns::ClipView>(subview)) return clip;
    if (const auto scroll = std::dynamic_pointer_cast<ns::ScrollView>(subview)) return scroll->contentView();
  }
  return nullptr;
}

void VXComboBox::installTableViewDelegate() {
  const auto clip = clipViewOfPopUpWindow(comboBoxPopUpWindow());
  if (!clip) return;
  objc::Ref<ns::TableView> table;
  for (const auto& subview : clip->subviews())
    if ((table = std::dynamic_pointer_cast<ns::TableView>(subview))) break;
  if (!table) return;
  const auto wanted = tableViewDelegate();
  // Reached on each draw while the list is open, so without this return every draw would reload
  // the table. A missing delegate counts as a wanted null and replaces the table's own.
  if (table->delegate() == wanted) return;
  table->setDelegate(wanted);
  // The table is held strongly and the box weakly: the reload does not depend on the box, and the
  // scrolling is skipped if the box is gone.
  vx_executeSynchronouslyOnMainThread([table, weak = objc::Weak<VXComboBox>(std::static_pointer_cast<VXComboBox>(self()))] {
    table->reloadData();
    const auto box = weak.lock();
    if (!box) return;
    const auto selected = box->indexOfSelectedItem();
    // Scrolls only to an index the list still has; with no selection the list stays where the
    // reload left it.
    if (selected != notFound && selected >= 0 && selected < box->numberOfItems()) box->scrollItemAtIndexToTop(selected);
  });
}
