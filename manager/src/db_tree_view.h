// DbTreeView: the tree of the database's groups and items, the manager's main view. One root node stands for the
// database (item data 0); groups carry their record id with bit 31 set, items their record id; the database
// library inserts the nodes of a level (ItemRecordset::FillTree). The selection is the document's current record.
//
// The tree keeps the item property frame (property_frame_link.h): it asks the frame to store or discard its edits
// before the selection moves (the user may refuse the move) and has it load the new current record afterwards.
//
// Settings: the registry value "Settings" (REG_DWORD) under the manager's key (string 61259): bit 0 ask before
// storing item changes, bit 1 confirm deletes, bit 15 the property frame was open. Read when the view is made,
// written back (those three bits only) when it is destroyed, and only when the key exists.
//
// A user other than user 0 loses the maintenance commands: from the main menu at each initial update, and from
// every context menu.
//
// The mouse over the tree takes the focus from the list or its preview.
//
// Group and item commands (db_tree_view_records.cpp): delete (32776), new group (32778), new item (32779) and the
// part wizard's edit of the current item's definition (32782). A new record takes its parent, icon and owner code
// from the selected node: a group holds it; an item gives its own group (or the top level); the root gives the
// top level with the database's default icon and the database code with its second byte 0. Its node is added as
// the last child of the parent's node (filled first, so a later first opening does not add it twice) and selected.
//
// Drag and drop (db_tree_view_drag.cpp): in a writable document a node dragged onto another is moved there by the
// database library, or copied (new text IDs of the user's ID series) when Ctrl is held at the drop; Shift at the
// drop hands the library 4. The cursor shows the copy cursor (157), the arrow or the "no" cursor as the keys and
// the node under the mouse change; Esc cancels. Timer 8192 scrolls the tree every 100 ms while the cursor is above
// or below it (two lines) or in its 20-pixel edge zones (one line; half the height when it is under 40 pixels).
//
// Busy: most handlers of the view run marked busy (BusyScope), so a request that arrives while a modal dialog of
// one of them runs sees the view busy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "mfc/afxwin.h"
#include "property_frame_link.h"
#include "win/ole.h"

class DbDoc;

// A fill of the tree or the list that failed (ItemRecordset::FillTree, FillList: the view shows none of the group's
// records then) is told with the database's code, never shown as a shorter list; one the user stopped waiting for
// is not.
void TellGroupNotRead(int result);

class DbTreeView : public CTreeView {
  DECLARE_DYNCREATE(DbTreeView)

 public:
  DbTreeView();
  ~DbTreeView() override;

  DbDoc* GetDocument() const;

  // The node of the record (0: the root), expanding its parents on the way; null when the record or one of its
  // parents cannot be read, or the chain is deeper than `depth` levels. Moves the database's current record.
  HTREEITEM FindNodeById(int recordId, int depth = 50);
  // Selects the record's node (and so makes it current); FALSE when it is not found.
  BOOL SelectItemById(int recordId);
  void SelectDefinitionInFrame(int definition);
  void SelectParameterRow(int part);
  void ToggleConfirmDelete() { m_confirmDelete = !m_confirmDelete; }
  // Whether the property frame exists and shows.
  bool FrameVisible();
  void ToggleAskBeforeStore();
  // Hands an item's text ID to the CAD's macro editor (macro_editor.h); 1 when handed over, else 0.
  static int SendToMacroEditor(const std::string& itemId);
  // Enabled unless the document is read-only (shared with the main frame and the list view).
  afx_msg void OnUpdateRights(CCmdUI* pCmdUI);
  // 32776: enabled when something is current in a writable document. 32782: enabled for a current item with a
  // definition (flag bits 31-28), in a read-only document only when the part wizard edited it before (bit 27).
  // Shared with the list view.
  afx_msg void OnUpdateDeleteItem(CCmdUI* pCmdUI);
  afx_msg void OnUpdateWizard(CCmdUI* pCmdUI);
  // ---- Transfers between databases (db_tree_view_transfer.cpp) ----
  // Import: the property frame stores or discards its edits and hides (edits it keeps, -1, end the import there);
  // another database (qor7rs_new_c, import
  // context) is copied into the open one, refused (caption 61263, text 61261) when it cannot be opened, is of a
  // newer version (unsigned comparison) or does not answer CheckState(4); then the tree is built again and the find
  // window reset. Export: the selected branch (all user items: branch 0, still needing a selected node) into another
  // file (export context, made when missing), refused (61263 / 61257) when it cannot be opened or does not answer
  // CheckState(0); the user-items export tells how many items it copied (string 129). A copy that failed is told
  // (61288 / 61289: nothing was copied; 61307 / 61308 while another program was writing to the target), one that
  // was stopped with the items copied before the stop and the item it stopped at (61286 / 61287). The open
  // database's own file as the other one (through any name or link) is refused before anything is written (61297 /
  // 61296); a file another program holds is waited for (busy_wait_dlg.h). The other database is freed on every way
  // out.
  void ImportDatabase(int userItemsOnly);
  void ExportBranch(int userItemsOnly);
  // 32832: the items of one product code into a new file (61258 / 61235 when the export fails); the prompt asks
  // before it replaces an existing file, and the open database (the same file through any name or link) is refused
  // (61280). 32833: the items of another file whose IDs match a mask (not the open database's: 61297); the tree
  // is not built again.
  afx_msg void ExportProduct();
  afx_msg void ImportByMask();

  // The maker of the property frame (see property_frame_link.h); null: the tree has none.
  static PropertyFrameMaker s_makePropertyFrame;
  // The "Settings" word of the process, and whether a selection change may ask the frame to store.
  static std::uint32_t s_settings;
  static bool s_mayAskFrame;

  int m_confirmDelete = 1;
  int m_askBeforeStore = 1;
  SAFEARRAY* m_definitionClipboard = nullptr;  // owned
  int m_lastDragKeys = 0;
  int m_deleting = 0;
  PropertyFrameLink* m_pPropertyFrame = nullptr;  // owned; its window is a child of the view
  int m_busy = 0;
  HTREEITEM m_draggedNode = nullptr;
  std::unique_ptr<CImageList> m_pDragImage;  // during a drag
  int m_dragging = 0;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnInitialUpdate() override;

  afx_msg void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnSelChanging(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnDestroy();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnPropertyFrame();
  afx_msg void OnUpdatePropertyFrame(CCmdUI* pCmdUI);
  afx_msg void OnRefreshFromFrame();
  afx_msg void OnCloseFrame();
  // The code-list and range-list editors on the document (db_tree_view_lists.cpp).
  afx_msg void OnCodeLists();
  afx_msg void OnRangeLists();
  // Group and item commands (db_tree_view_records.cpp).
  afx_msg void OnDeleteItem();
  afx_msg void OnNewGroup();
  afx_msg void OnNewItem();
  afx_msg void OnWizard();
  // Drag and drop (db_tree_view_drag.cpp).
  afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  // The window-message protocol (db_tree_view_protocol.cpp, server_broadcast.h): the tree's own handle for the
  // questions (0, 0) and (0xF1A7E, 1), else 0; the requests of other windows, answered as the request codes say.
  afx_msg LRESULT OnIsServerWindow(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* data);
  // Command 32830: the current item to the CAD's macro editor (db_tree_view_macro.cpp). A record that cannot be
  // read is told (caption 61263, text 61235); the hand-over's own result is not. Enabled for an item while the
  // product key names a host ("VMLTDir", else "VM2DDir", not empty).
  afx_msg void OnMacroEditor();
  afx_msg void OnUpdateMacroEditor(CCmdUI* pCmdUI);
  // Maintenance of definitions and of the database, and the colour change (db_tree_view_maintenance.cpp). The
  // current-item commands work on the document's current record and definition (A 0, B 1, C 2, else 3): repair
  // (32837; asks first; enabled in a writable document for an item with a definition), compress (32841), the part
  // wizard's one-time conversion (32836; asks first; enabled as repair, for an item the wizard edited, bit 27).
  // The all-items commands (32839 repair, 32842 compress, 32838 convert the wizard's items) walk every record once
  // in the database's order and stop at the first failure, telling the record's text ID; compress-all counts the
  // records in the main frame's caption. 32834 dumps the current definition; 32840 runs the database's own check;
  // 32843 changes its version and 32844 its text (either change closes the database and the program); 32845 sets
  // its discipline; these three are always enabled. 32829 changes colours of the selected item's definitions, or of
  // every item of the selected group's branch (colour_change_walk.h), counting the items treated in the main frame's
  // caption, and says how it ended.
  afx_msg void OnRepairDefinition();
  afx_msg void OnUpdateRepairDefinition(CCmdUI* pCmdUI);
  afx_msg void OnRepairAllDefinitions();
  afx_msg void OnCompressDefinition();
  afx_msg void OnCompressAllDefinitions();
  afx_msg void OnConvertMacro();
  afx_msg void OnUpdateConvertMacro(CCmdUI* pCmdUI);
  afx_msg void OnConvertAllMacros();
  afx_msg void OnDumpDefinition();
  afx_msg void DatabaseMaintenance();
  afx_msg void OnDatabaseVersion();
  afx_msg void OnDatabaseText();
  afx_msg void OnDiscipline();
  afx_msg void OnChangeColours();
  afx_msg void OnUpdateChangeColours(CCmdUI* pCmdUI);
  // ---- Transfers between databases (db_tree_view_transfer.cpp) ----
  // 32831 imports a whole database, 32847 its user items (ImportDatabase); 32807 exports the selected branch,
  // 32848 all user items (ExportBranch). 32831 and 32833 are enabled unless the document is read-only, 32847 also
  // needs a document, 32848 a document; 32807 and 32832 are always enabled.
  afx_msg void OnImportDatabase();
  afx_msg void OnImportUserItems();
  afx_msg void OnExportBranch();
  afx_msg void OnExportUserItems();
  afx_msg void OnUpdateHasDocument(CCmdUI* pCmdUI);
  afx_msg void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  // Where a new record goes, from the selected node (db_tree_view_records.cpp).
  struct NewRecordPlace {
    int parent = 0;             // the parent group's record id, 0: the top level
    HTREEITEM node = nullptr;   // its node
    int icon = 0x7FFF;          // -1 already made 0x7FFF
    char ownerCode[5] = {};     // 4 bytes and an end
  };
  // False when the command ends here: on a failing read of a new item's place (after the message) or of a new
  // group's own record (silently).
  bool FindNewRecordPlace(bool item, NewRecordPlace& place);
  // The new record's node, last under the place's node, selected; record id 0 (stored, but its id could not be read):
  // the place's children filled again from the database.
  void AddRecordNode(const NewRecordPlace& place, bool group, const char* name, int recordId);
  // The drag's feedback at a client point with the mouse-key flags; its end (the drop or Esc); the cursor at a
  // client point (db_tree_view_drag.cpp).
  void DragFeedback(UINT flags, CPoint point);
  void EndDrag();
  CPoint CursorInClient();

  // The context menu at a point of the screen ((-1, -1): at the selected node).
  void ShowContextMenu(CPoint point);
  // The window-message protocol's helpers (db_tree_view_protocol.cpp).
  bool IsOpenDatabase(const std::string& path);
  // A definition request: the bytes become the definition clipboard (none: it is emptied); false when busy or
  // when no copy can be made (the clipboard is then kept).
  bool TakeDefinitionCopy(std::string_view bytes);
  void ReplaceDefinitionClipboard(SAFEARRAY* copy);  // takes the copy (may be null)
  // The maintenance commands' helpers (db_tree_view_maintenance.cpp): the document's current record made the
  // database's current one again (0, or the database's code); the database dropped after a version or text change,
  // freed, and every document closed (this view with them).
  int MakeDocumentRecordCurrent();
  void CloseChangedDatabase();
};
