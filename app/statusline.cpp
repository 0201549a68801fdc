// Application core: the status line stand-in (see statusline.h). Relies on
// Motif, the frame record and app/apptext for the display code page.
#include "app/statusline.h"

#include <Xm/Xm.h>
#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>

#include <cstring>
#include <vector>

#include "app/apptext.h"

namespace {

// Builds one sunken field and returns the label inside it, not the frame around it, so a caller
// that wants to change the field's attachments must go through XtParent. With a null left the
// frame starts at the form's edge; a width of 0 sets none and leaves the width to the attachments.
Widget field(Widget form, const char* name, Widget left, int width) {
  Widget frame = XtVaCreateManagedWidget(
      "statusframe", xmFrameWidgetClass, form, XmNshadowType, XmSHADOW_IN, XmNtopAttachment,
      XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment,
      left ? XmATTACH_WIDGET : XmATTACH_FORM, XmNleftWidget, left, NULL);
  if (width > 0) XtVaSetValues(frame, XmNwidth, width, NULL);
  XmString empty = XmStringCreateLocalized((char*)" ");
  // With XmNrecomputeSize off, a longer text set later does not make the label ask for a new size
  // and shift the row.
  Widget label = XtVaCreateManagedWidget(name, xmLabelWidgetClass, frame, XmNalignment,
                                         XmALIGNMENT_BEGINNING, XmNlabelString, empty,
                                         XmNrecomputeSize, False, NULL);
  // The label keeps its own copy of the string, so this one is freed here.
  XmStringFree(empty);
  return label;
}

}  // namespace

void app_create_status_line(WindowData_tag* f, int kind, const char* name) {
  if (!f || !f->w[FW_MAIN]) return;
  Widget form = XtVaCreateManagedWidget(name, xmFormWidgetClass, f->w[FW_MAIN], NULL);
  f->w[FW_STATUSFORM] = form;
  if (kind == 2) {
    // Three narrow fields and the progress area on the right, the text field
    // takes the rest.
    Widget progress = XtVaCreateManagedWidget(
        "statusdraw", xmDrawingAreaWidgetClass, form, XmNwidth, 120, XmNtopAttachment,
        XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XmNrightAttachment, XmATTACH_FORM,
        NULL);
    f->w[FW_PROGRESS] = progress;
    Widget right = progress;
    // Built from right to left, since each frame is attached to the one made before it: field 3 to
    // the progress area, 2 to 3, 1 to 2. Afterwards right holds field 1's frame, where the text
    // field must end.
    for (int i = 3; i >= 1; i--) {
      Widget frame = XtVaCreateManagedWidget(
          "statusframe", xmFrameWidgetClass, form, XmNshadowType, XmSHADOW_IN, XmNwidth, 90,
          XmNtopAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM,
          XmNrightAttachment, XmATTACH_WIDGET, XmNrightWidget, right, NULL);
      XmString empty = XmStringCreateLocalized((char*)" ");
      f->w[FW_STATUS0 + i] = XtVaCreateManagedWidget(
          "statusline", xmLabelWidgetClass, frame, XmNlabelString, empty, XmNrecomputeSize,
          False, NULL);
      XmStringFree(empty);
      right = frame;
    }
    f->w[FW_STATUS0] = field(form, "status_text", nullptr, 0);
    // Attachments belong to the form's direct child, which is the frame, hence XtParent of the
    // label.
    XtVaSetValues(XtParent(f->w[FW_STATUS0]), XmNrightAttachment, XmATTACH_WIDGET,
                  XmNrightWidget, right, NULL);
  } else {
    f->w[FW_STATUS0] = field(form, "status_text", nullptr, 0);
    XtVaSetValues(XtParent(f->w[FW_STATUS0]), XmNrightAttachment, XmATTACH_FORM, NULL);
  }
  // app_status_text does nothing until this is set.
  f->statusexists = 1;
  f->statuskind = kind;
}

void app_status_text(const char* text) {
  if (!FirstWin || !FirstWin->statusexists || !FirstWin->w[FW_STATUS0]) return;
  // Never empty, even for a null text (2 zeroed bytes), so shown[0] can be read.
  std::vector<char> shown(strlen(text ? text : "") + 2);
  apptext_display(text ? text : "", shown.data(), (int)shown.size());
  XmString s = XmStringCreateLocalized(shown[0] ? shown.data() : (char*)" ");
  XtVaSetValues(FirstWin->w[FW_STATUS0], XmNlabelString, s, NULL);
  XmStringFree(s);
}
