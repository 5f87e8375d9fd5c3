/* Our stand-in for the platform's user-interface services, which the real host's platform
 * would give the module directly. A host that has no such service answers the lookup with
 * null, and the module then takes every message box as answered with OK and every modal
 * dialog as cancelled.
 *
 * Dialog sessions. The module's dialogs run inside the module on a window without a screen.
 * When one runs modally and the service has runDialog, the module calls
 * runDialog(data, session): the host reads the dialog through the session and performs the
 * user's actions on it, one call each, until isOpen reports 0 or it chooses to stop, and
 * then returns. A dialog still open when runDialog returns hears the close request and ends
 * as Cancel. An action may open a child dialog: runDialog is then called again, from inside
 * that action, for the child, and the action returns once the child has closed. The session
 * and the texts it returns belong to the module; a text stays valid until the next call
 * on the same session, and the session until runDialog returns. Controls are named by
 * their ids; rows by their index from 0 at the top. */
#ifndef TQ_HOST_PLATFORM_UI_H
#define TQ_HOST_PLATFORM_UI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TQ_PLATFORM_UI_NAME "Thunderquill Platform UI"

#define TQ_MB_OK 0
#define TQ_MB_OKCANCEL 1

#define TQ_ID_OK 1
#define TQ_ID_CANCEL 2

/* What findControl and focus give when there is no such control. */
#define TQ_NO_CONTROL (-1)

/* Control kinds. */
#define TQ_CTL_NONE 0 /* no such control */
#define TQ_CTL_STATIC 1
#define TQ_CTL_ICON 2
#define TQ_CTL_GROUP 3
#define TQ_CTL_EDIT 4
#define TQ_CTL_LIST 5
#define TQ_CTL_COMBO 6
#define TQ_CTL_BUTTON 7
#define TQ_CTL_DEFAULT_BUTTON 8
#define TQ_CTL_CHECK 9
#define TQ_CTL_RADIO 10

/* Results of actions. */
#define TQ_ACT_DONE 0
#define TQ_ACT_NO_CONTROL 1 /* the dialog has no such control */
#define TQ_ACT_WRONG_KIND 2 /* the control does not take that action */
#define TQ_ACT_NO_ROW 3     /* the row is outside the list */
#define TQ_ACT_DISABLED 4   /* the control is disabled */
#define TQ_ACT_CLOSED 5     /* the dialog has already closed */
#define TQ_ACT_FAILED 6     /* the module could not complete the action */

/* Keys held during a click on a list row. */
#define TQ_KEY_SHIFT 1
#define TQ_KEY_CONTROL 2

typedef struct TQDialogSession {
  void* data; /* passed back as the first argument of every function */
  /* The dialog. */
  int32_t (*resourceId)(void* data);
  const char* (*caption)(void* data); /* the caption its resource gives it */
  const char* (*title)(void* data);   /* the title it shows now */
  int32_t (*isOpen)(void* data);      /* 1 while the dialog runs, 0 once it has ended */
  /* Controls. findControl takes a decimal id or a caption, compared ignoring case, '&'
   * marks and runs of blanks (a label's caption names the control that follows it), and
   * gives the id or TQ_NO_CONTROL. */
  int32_t (*findControl)(void* data, const char* name);
  int32_t (*controlKind)(void* data, int32_t id);
  const char* (*text)(void* data, int32_t id); /* field text or caption */
  int32_t (*isEnabled)(void* data, int32_t id);
  int32_t (*isChecked)(void* data, int32_t id);
  int32_t (*focus)(void* data);                      /* id of the control with the keyboard focus */
  int32_t (*isTextSelected)(void* data, int32_t id); /* whole text of the field selected */
  /* Rows of list and combo boxes. findRow gives the first row whose text equals text, or
   * -1; focusRow the row with the focus mark, -1 in an empty list. */
  int32_t (*rowCount)(void* data, int32_t id);
  const char* (*rowText)(void* data, int32_t id, int32_t row);
  int32_t (*findRow)(void* data, int32_t id, const char* text);
  int32_t (*isRowSelected)(void* data, int32_t id, int32_t row);
  int32_t (*focusRow)(void* data, int32_t id);
  /* Actions; each returns a TQ_ACT_ result. clickRow: alone the row is selected alone; with
   * TQ_KEY_CONTROL it is toggled; with TQ_KEY_SHIFT the rows from the last clicked one to
   * it are selected. setRowSelection selects or deselects one row, leaving the others.
   * moveFocusRow moves the focus mark only. doubleClickRow clicks (with TQ_KEY_CONTROL the
   * row ends selected and the others stay) and then double-clicks. typeText puts the focus
   * in the field and replaces its text; leaveField moves the focus on to the next control.
   * tick sets a check box (clicking it when it differs); chooseRadio clicks a radio button;
   * press clicks a button (the field that had the focus loses it first); close is the
   * window's close request. */
  int32_t (*clickRow)(void* data, int32_t id, int32_t row, int32_t keys);
  int32_t (*setRowSelection)(void* data, int32_t id, int32_t row, int32_t selected);
  int32_t (*moveFocusRow)(void* data, int32_t id, int32_t row);
  int32_t (*doubleClickRow)(void* data, int32_t id, int32_t row, int32_t keys);
  int32_t (*typeText)(void* data, int32_t id, const char* text);
  int32_t (*leaveField)(void* data, int32_t id);
  int32_t (*tick)(void* data, int32_t id, int32_t ticked);
  int32_t (*chooseRadio)(void* data, int32_t id);
  int32_t (*press)(void* data, int32_t id);
  int32_t (*close)(void* data);
  /* The controls that can be named, for a driver that lists them: controlAt gives the id of
   * the index-th (from 0, template order; labels are not counted, their caption names the
   * control after them) or TQ_NO_CONTROL past the end; controlName the name findControl
   * finds the control by (its caption or its label's without '&' marks, or its decimal id). */
  int32_t (*controlCount)(void* data);
  int32_t (*controlAt)(void* data, int32_t index);
  const char* (*controlName)(void* data, int32_t id);
} TQDialogSession;

typedef struct TQPlatformUI {
  void* data;
  /* Shows a modal message box and returns the button pressed (TQ_ID_OK or TQ_ID_CANCEL). */
  int32_t (*messageBox)(void* data, const char* text, const char* title, int32_t buttons);
  /* Drives one modal dialog through the session (see above); may be null. */
  void (*runDialog)(void* data, const TQDialogSession* session);
} TQPlatformUI;

#ifdef __cplusplus
}
#endif

#endif
