#pragma once
#include <cstdint>
#include <string>

class Menu;

// One line of a menu. The holding menu owns its entries; an entry only points
// back to it. The status line is drawn through a temporary entry with no menu.
class MenuItem {
 public:
  MenuItem(const std::string& label, int32_t index, Menu* menu);
  // An entry that opens the holding menu's submenu number submenuIndex.
  MenuItem(const std::string& label, int32_t index, Menu* menu, int32_t submenuIndex);

  void setLabel(const std::string& text) { label = text; }
  std::string getLabel() const { return label; }
  bool hasSubmenu() const { return opensSubmenu; }
  int32_t getSubmenuIndex() const { return submenuIndex; }
  int32_t getIndex() const { return index; }
  Menu* getMenu() const { return menu; }

  // The label at `line` lines below the current origin, at menu text scale.
  void draw(unsigned line) const;

 private:
  friend class Menu;  // re-points entries that move to another menu

  std::string label;
  Menu* menu;
  bool opensSubmenu;
  int32_t index;
  int32_t submenuIndex;
};
