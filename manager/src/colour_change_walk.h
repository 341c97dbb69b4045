// The colour change of a selection (command 32829): ApplyColourMap changes the colours of the database's current
// record as the dialog's map and chosen mask say (colour_change_dlg.h), through the database library's
// ItemRecordset::ChangeColours: in each definition every entity whose type matches the mask takes, in one pass, the
// new colour of the colour it had (so pairs may swap or chain colours), and an item's definitions change together
// or not at all. A group is walked with its sub-groups (EnumerateItems with the walk as the callback).
//
// The items are committed kItemsPerColourTransaction to a transaction, so that a long walk writes the file a few
// times instead of once per item, and a run that is killed loses nothing: each item keeps either its old colours or
// its new ones, in every definition. After each commit the dialog's m_progress hears the count of items treated.
// While another program holds the file, the walk waits for it (busy_wait_dlg.h), with its open transaction
// committed first, so that the other program can finish.
//
// The first item the database refuses (or the first the user stopped waiting at) ends the walk: the items before it
// keep their new colours, it and the items after it keep their old ones. The dialog's m_failure then holds the code
// and m_notChanged the item's text ID (empty when the walk of a group failed); a commit that fails takes back the
// items of its transaction, and names the first of them. A failure that made the library take the transaction back
// itself (a full disk: the commit after finds none open) is the code told, with the first item of the transaction.
// ApplyColourMap answers 0, or that code.
#pragma once

#include "host_api/item_recordset.h"

// How many items' changes one transaction holds.
constexpr int kItemsPerColourTransaction = 500;

// `dialog` is the ColourChangeDlg (borrowed).
int ApplyColourMap(ItemRecordset* database, void* dialog);
