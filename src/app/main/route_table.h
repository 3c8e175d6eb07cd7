#pragma once

#include <QStringList>

class Navigator;

// The application's eighteen named routes, in table order, and the
// "Page Not Found" page for any other name. "/splash" fades in, every other
// page slides in from the right. The routes that read an argument map check
// it when the route is built (main/route_arguments.h).
void addRoutes(Navigator& navigator);

// The names of the table, in order.
QStringList routeTableNames();
