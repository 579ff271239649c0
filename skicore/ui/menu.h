#pragma once
#include "math/color.h"
#include "skicore/ui/menuitem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Menu;

// What choosing an entry does is not the menu's business: it calls this with
// itself and the entry's index.
using MenuCallback = void (*)(Menu* menu, unsigned index);

// A node of the menu tree. Exactly one menu of a tree is active (shown); the
// root passes draw, moveSelection and confirm down to its first active
// submenu, so the game always calls them on the root.
class Menu {
 public:
  // The lobby hangs below two menus and belongs to the game object, so a menu
  // must know which of its submenus are its own to delete.
  enum class Ownership { owned, ownedElsewhere };

  explicit Menu(Menu* parent = nullptr);
  virtual ~Menu();

  // Copies would delete the same entries twice. Assigning moves: every field
  // is taken over and the other menu is left without entries or submenus.
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;
  Menu& operator=(Menu&& other);

  virtual void addEntry(const std::string& label);
  // An untitled submenu takes the label as its title; the submenu is closed.
  virtual void addSubmenu(const std::string& label, Menu* submenu, Ownership ownership = Ownership::owned);
  virtual void draw();
  // Closes the parent (and so its whole subtree) unless this menu is shown already.
  virtual void open();
  // Closes this menu and every menu below it and clears their status lines.
  virtual void close();
  virtual void setColors(Color normal, Color selectedEntry, Color titleAndStatus);
  // Wraps around at both ends; clears the status line.
  virtual void moveSelection(int delta);
  // A shown status line is only cleared; otherwise the selected entry is chosen.
  virtual void confirm();
  // Selection 0 and no status line, here and below; the shown menu stays shown.
  virtual void reset();
  // Replaces this menu's entries and submenus by the other's, which it takes
  // over (the other is left without them), together with its title and callback.
  virtual void assign(Menu* other);
  // Opens the entry's submenu, if any, before the callback runs.
  virtual void select(unsigned index);

  void setParent(Menu* menu) { parent = menu; }
  Menu* getParent() const { return parent; }
  void setTitle(const std::string& text) { title = text; }
  std::string getTitle() const { return title; }
  void setMessage(const std::string& text) { message = text; }
  std::string getMessage() const { return message; }
  void setCallback(MenuCallback function) { callback = function; }

  // True when this menu or any menu below it is shown.
  bool isActive() const;
  // The shown menu of this subtree, or null.
  Menu* getActiveMenu();
  // Null when the index is at or beyond the entry count.
  MenuItem* getEntry(unsigned index) const;
  MenuItem* getSelectedEntry() const;

 protected:
  // The first submenu, in the order they were added, whose subtree is shown.
  Menu* firstActiveSubmenu() const;
  void drawFirstActiveSubmenu() const;
  // The start of every menu's draw. A menu that is not the one shown draws
  // the shown one below it instead, and gets false. The shown one sets the
  // state of menu text (texturing off, normals normalised; wasTextured tells
  // how texturing was) and draws its title. Its draw ends by setting texturing
  // back and normalising off.
  bool beginDraw(bool* wasTextured) const;
  // The title in the title colour, centred on an estimate of its width.
  void drawTitle() const;
  // The selection after a move, wrapped into 0..count-1; count must be positive.
  static int32_t wrapSelection(int64_t selection, int64_t count);

  std::vector<Menu*> submenus;
  std::vector<std::unique_ptr<MenuItem>> entries;
  std::string title;
  std::string message;  // status line; empty means none
  Menu* parent;
  Color normalColor;
  Color selectedColor;
  Color titleColor;
  int32_t selected = 0;
  bool active = false;
  MenuCallback callback = nullptr;

 private:
  void deleteEntriesAndSubmenus();
  void takeEntriesAndSubmenus(Menu& other);

  // The submenus of `submenus` that this menu deletes.
  std::vector<std::unique_ptr<Menu>> ownedSubmenus;
};
