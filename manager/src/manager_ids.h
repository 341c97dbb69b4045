// Resource and command identifiers of the item database manager, shared with its resource library qormgr.vmr.
#pragma once

// The document template: menu, accelerators, icon and document strings.
#define IDR_MANAGER 128
// The About box.
#define IDD_ABOUTBOX 100

// Commands.
#define ID_MANAGER_CLOSE_EDITS 32784
#define ID_MANAGER_HELP 32835
#define ID_DEFINITION_A 32772
#define ID_DEFINITION_B 32773
#define ID_DEFINITION_C 32774
#define ID_DEFINITION_D 32785
#define ID_FIND_WINDOW 32828

// Strings.
#define IDS_NOT_OPENED 61241
#define IDS_UNUSABLE_STATE 61242
#define IDS_NO_DATABASE_LIBRARY 61244
#define IDS_DATABASE_LIBRARY_INCOMPLETE 61245
#define IDS_MANAGER_KEY 61259
#define IDS_MANAGER_CAPTION 61263
#define IDS_DELETE_QUESTION 61246
#define IDS_DELETE_CAPTION 61262
#define IDS_NEW_GROUP_NAME 61205
#define IDS_NEW_ITEM_NAME 61206
#define IDS_STORE_FAILED 61235
#define IDS_NO_WIZARD_LIBRARY 61275
#define IDS_NO_WIZARD_DIALOG 61276
#define IDS_EXPORT_ONTO_OPEN_DATABASE 61280
#define IDS_READ_ONLY_TITLE 61281
// A store of the property frame the database refused: the text (%s the reason) and the reasons of its own (the
// library's are those of refusal_words.h).
#define IDS_NOT_STORED 61282
#define IDS_NOT_STORED_RECORD 61283
#define IDS_NOT_STORED_PAGE 61284
// The same when another program stored the record since the frame loaded it (%s the page).
#define IDS_NOT_STORED_CHANGED 61293
// A colour change the database refused: at an item (%s its text ID, %s the reason), or the walk of a group (%s the
// reason).
#define IDS_ITEM_COLOURS_NOT_CHANGED 61294
#define IDS_COLOURS_NOT_CHANGED 61295
// A copy between databases that was stopped or failed, with how far it got.
#define IDS_IMPORT_STOPPED 61286
#define IDS_EXPORT_STOPPED 61287
#define IDS_IMPORT_FAILED 61288
#define IDS_EXPORT_FAILED 61289
#define IDS_COPY_REST_FROM 61290
#define IDS_COPY_REST_AFTER 61291
#define IDS_MASK_IMPORT_STOPPED 61292
// The import by mask stopped by another program that took a file in its middle (%s the file, %d the items copied).
#define IDS_MASK_IMPORT_BUSY 61310
// The same failed while another program was writing to one of its files (%s the file).
#define IDS_IMPORT_BUSY 61307
#define IDS_EXPORT_BUSY 61308
// A transfer whose other file is the open database.
#define IDS_EXPORT_INTO_OPEN_DATABASE 61296
#define IDS_IMPORT_FROM_OPEN_DATABASE 61297
// The wait for a database another program holds (busy_wait_dlg.h): to open it (%s the file), to store in it.
#define IDS_WAIT_TO_OPEN 61298
#define IDS_WAIT_TO_STORE 61299
// The same for any other call of the manager on a database (waiting_database.h; %s the file).
#define IDS_WAIT_FOR_DATABASE 61309
// A database of a newer layout than the library reads.
#define IDS_NEWER_DATABASE 61311
// The tree or the list could not read the records of a group (%s the reason).
#define IDS_GROUP_NOT_READ 61312
// A list editor's number cell that holds no number of its column's kind (%s the entry, the text, the column), and
// the product code's number that is no whole number (%s the text).
#define IDS_CELL_NOT_A_WHOLE_NUMBER 61313
#define IDS_CELL_NOT_A_DECIMAL 61314
#define IDS_NUMBER_NOT_WHOLE 61315
// A value of the manager's own settings in the registry that could not be written.
#define IDS_SETTINGS_NOT_WRITTEN 61316
// A value of the private settings file the manager cannot use (%s the file and the text; %s the key, the file and
// %d the longest password read).
#define IDS_CHECK_CONSTANT_UNUSABLE 61317
#define IDS_PASSWORD_TOO_LONG 61318
// The colour change's end (%d the items treated), and its stop at an item (%s) while the database was held.
#define IDS_COLOURS_CHANGED 61300
#define IDS_COLOURS_STOPPED 61301
// A new group or item, or a delete, the database did not store (%s the reason), and the reasons of their own.
#define IDS_NEW_ITEM_NOT_STORED 61302
#define IDS_NEW_GROUP_NOT_STORED 61303
#define IDS_NOT_DELETED 61304
#define IDS_REASON_IDS_TAKEN 61305
#define IDS_REASON_GROUP_GONE 61306
// The words of the library's result codes (refusal_words.h): the phrases of its codes 1 to 23 are the strings
// 61321 to 61343 (refusal_words.cpp lists them); a code without one is told with its number (%d).
#define IDS_REASON_UNKNOWN 61319
// A database opened for reading only (%s the file, %s the reason it cannot be written), and one that cannot be
// opened for a reason of the library's (%s the file, %s the reason).
#define IDS_OPENED_READ_ONLY 61344
#define IDS_CANNOT_OPEN 61345
// The wait for the target of a product export that another program has open (%s the file).
#define IDS_WAIT_TARGET_OPEN 61346
// A product export refused as a file of the target's name with ".part" added stands in the way (%s the target).
#define IDS_EXPORT_PART_IN_THE_WAY 61347
// The wait for a transfer's file another program reads in a transaction of its own (%s the file).
#define IDS_WAIT_FOR_READER 61350
// Why a database file did not open: the user may not read it (the phrase, as refusal_words.h's).
#define IDS_REASON_NOT_READABLE 61351
