#pragma once

class AppRoutes;

// The feedback and help screens: the feedback form, reports, the about page and what it
// opens, and the outdoor classroom.
void installSupportFeedbackRoutes(AppRoutes &routes);
void installSupportReportRoutes(AppRoutes &routes);
void installSupportAboutRoutes(AppRoutes &routes);
void installSupportClassroomRoutes(AppRoutes &routes);
