/*
 * Runs a tree of menus in which drawing and input start at any menu and descend to the open one. A
 * menu that is not active itself hands draw, moveSelection and confirm to its first submenu with
 * something open. Choosing an entry opens its submenu, which closes its parent, and then informs
 * the callback. Entries refer to submenus by position in the submenu list, so the two lists must
 * stay in step.
 */
#include "skicore/ui/menu.h"

#include "skicore/world/stroketext.h"
#include "skicore/ui/menulayout.h"

#include <GL/gl.h>

#include <cassert>

using namespace menulayout;

Menu::Menu(Menu* parent) : parent(parent) {}

Menu::~Menu() { deleteEntriesAndSubmenus(); }

Menu& Menu::operator=(Menu&& other) {
  if (&other == this) return *this;
  deleteEntriesAndSubmenus();
  takeEntriesAndSubmenus(other);
  title = other.title;
  message = other.message;
  parent = other.parent;
  normalColor = other.normalColor;
  selectedColor = other.selectedColor;
  titleColor = other.titleColor;
  selected = other.selected;
  active = other.active;
  callback = other.callback;
  return *this;
}

// Submenus held in ownedSubmenus are destroyed here; the others are only forgotten and stay with
// their owner.
void Menu::deleteEntriesAndSubmenus() {
  entries.clear();
  submenus.clear();
  ownedSubmenus.clear();
}

// Both callers empty this menu first: the moved entries keep their submenu indices, which count
// from the start of the list.
void Menu::takeEntriesAndSubmenus(Menu& other) {
  for (auto& entry : other.entries) {
    entry->menu = this;
    entries.push_back(std::move(entry));
  }
  for (Menu* submenu : other.submenus) {
    // A submenu that names another menu as its parent keeps it, so opening it still closes that
    // one.
    if (submenu->parent == &other) submenu->parent = this;
    submenus.push_back(submenu);
  }
  for (auto& submenu : other.ownedSubmenus) ownedSubmenus.push_back(std::move(submenu));
  other.entries.clear();
  other.submenus.clear();
  other.ownedSubmenus.clear();
}

void Menu::addEntry(const std::string& label) {
  entries.push_back(std::make_unique<MenuItem>(label, static_cast<int32_t>(entries.size()), this));
}

void Menu::addSubmenu(const std::string& label, Menu* submenu, Ownership ownership) {
  // The submenu index is the list's size before the push below; the first submenu gets 0.
  entries.push_back(std::make_unique<MenuItem>(label, static_cast<int32_t>(entries.size()), this,
                                               static_cast<int32_t>(submenus.size())));
  submenus.push_back(submenu);
  if (ownership == Ownership::owned) ownedSubmenus.emplace_back(submenu);
  if (submenu->title.empty()) submenu->title = label;
  submenu->close();
}

// On false the caller has nothing left to draw and wasTextured is not written. On true the caller
// must restore texturing and switch GL_NORMALIZE off when it is done.
bool Menu::beginDraw(bool* wasTextured) const {
  if (!active) {
    drawFirstActiveSubmenu();
    return false;
  }
  *wasTextured = glIsEnabled(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_NORMALIZE);
  drawTitle();
  return true;
}

void Menu::draw() {
  bool wasTextured = false;
  if (!beginDraw(&wasTextured)) return;

  glPushMatrix();
  glLoadIdentity();
  glTranslatef(kFirstLineX, kFirstLineY, kTextDepth);
  for (size_t i = 0; i < entries.size(); ++i) {
    (static_cast<int64_t>(i) == selected ? selectedColor : normalColor).apply();
    entries[i]->draw(static_cast<unsigned>(i));
  }
  glPopMatrix();

  if (!message.empty()) {
    // The status line borrows the look of an entry, in the row after the last one.
    const MenuItem statusLine(message, static_cast<int32_t>(entries.size()), nullptr);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(kFirstLineX, kFirstLineY, kTextDepth);
    glTranslatef(kStatusIndent, -kStatusDrop, 0.0f);
    titleColor.apply();
    statusLine.draw(static_cast<unsigned>(entries.size()));
    glPopMatrix();
  }

  if (wasTextured) glEnable(GL_TEXTURE_2D);
  glDisable(GL_NORMALIZE);
}

void Menu::drawTitle() const {
  glPushMatrix();
  titleColor.apply();
  glLoadIdentity();
  // Centred on n times the width of an "n": a cheap estimate of the real width.
  const float estimatedWidth = static_cast<float>(title.size()) * strokeCharWidth('n') * kTextScale;
  // The width already includes kTextScale, so the shift has to come before the scaling.
  glTranslatef(-estimatedWidth / 2.0f, kTitleY, kTextDepth);
  glScalef(kTextScale, kTextScale, kTextScale);
  drawStrokeText(title);
  glPopMatrix();
}

void Menu::drawFirstActiveSubmenu() const {
  if (Menu* submenu = firstActiveSubmenu()) submenu->draw();
}

void Menu::open() {
  if (active) return;
  // Closing the parent also closes its submenus, normally including this one, so active may only
  // be set afterwards.
  if (parent) parent->close();
  active = true;
}

// The selection is kept, so a reopened menu stands on the entry it was left at.
void Menu::close() {
  active = false;
  for (Menu* submenu : submenus) submenu->close();
  message.clear();
}

void Menu::setColors(Color normal, Color selectedEntry, Color titleAndStatus) {
  normalColor = normal;
  selectedColor = selectedEntry;
  titleColor = titleAndStatus;
  // Only submenus already added are reached; one added later keeps its own colours until the next
  // call.
  for (Menu* submenu : submenus) submenu->setColors(normal, selectedEntry, titleAndStatus);
}

// The remainder takes the sign of the selection: with 5 entries, -1 gives -1 and becomes 4, while
// 5 gives 0. The 64-bit parameter lets callers add any int delta without overflow. A count of 0
// would divide by zero, so callers rule it out.
int32_t Menu::wrapSelection(int64_t selection, int64_t count) {
  assert(count > 0);
  const int64_t wrapped = selection % count;
  return static_cast<int32_t>(wrapped < 0 ? wrapped + count : wrapped);
}

void Menu::moveSelection(int delta) {
  if (!active) {
    if (Menu* submenu = firstActiveSubmenu()) submenu->moveSelection(delta);
    return;
  }
  // Nothing to select: there is no place to wrap to.
  if (entries.empty()) return;
  selected = wrapSelection(static_cast<int64_t>(selected) + delta, static_cast<int64_t>(entries.size()));
  message.clear();
}

void Menu::confirm() {
  if (!active) {
    if (Menu* submenu = firstActiveSubmenu()) submenu->confirm();
    return;
  }
  // While a message is shown, confirming only dismisses it; the entry is chosen by the next
  // confirm.
  if (!message.empty()) {
    message.clear();
    return;
  }
  if (selected >= 0) select(static_cast<unsigned>(selected));
}

// Which menu is open does not change; only selections and messages go back.
void Menu::reset() {
  selected = 0;
  for (Menu* submenu : submenus) submenu->reset();
  message.clear();
}

// Takes the other menu's content but keeps this menu's parent, colours, selection and open state.
// The other is left without entries or submenus.
void Menu::assign(Menu* other) {
  if (!other || other == this) return;
  deleteEntriesAndSubmenus();
  title = other->title;
  callback = other->callback;
  takeEntriesAndSubmenus(*other);
}

void Menu::select(unsigned index) {
  if (index >= entries.size()) return;
  const MenuItem& entry = *entries[index];
  if (entry.hasSubmenu()) {
    assert(static_cast<size_t>(entry.getSubmenuIndex()) < submenus.size());
    submenus[static_cast<size_t>(entry.getSubmenuIndex())]->open();
  }
  // The callback runs after the submenu has opened, so this menu may already be closed by then.
  if (callback) callback(this, index);
}

// True also when only a menu further down is open, which is how firstActiveSubmenu finds the
// branch to follow.
bool Menu::isActive() const { return active || firstActiveSubmenu() != nullptr; }

Menu* Menu::getActiveMenu() {
  if (active) return this;
  Menu* submenu = firstActiveSubmenu();
  return submenu ? submenu->getActiveMenu() : nullptr;
}

Menu* Menu::firstActiveSubmenu() const {
  for (Menu* submenu : submenus)
    if (submenu->isActive()) return submenu;
  return nullptr;
}

MenuItem* Menu::getEntry(unsigned index) const { return index < entries.size() ? entries[index].get() : nullptr; }

// Null as well when the selection lies past the entries, as on a lobby's player row.
MenuItem* Menu::getSelectedEntry() const {
  return selected >= 0 ? getEntry(static_cast<unsigned>(selected)) : nullptr;
}
