#pragma once

class Navigator;

// When the session keeper ends the session (a renewal refused mid-request),
// `navigator`'s whole stack is replaced with "/login", unless it shows
// "/login" already. Lasts as long as `navigator`.
void returnToLoginOnSessionEnd(Navigator& navigator);
