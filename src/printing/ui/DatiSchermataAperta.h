#pragma once

class TfrSysDBForm;

/// Offers the rows an open table screen shows to the template designer's
/// preview, as "<screen>.tbSysForm", for as long as the screen lives.
void OffriDatiSchermata(TfrSysDBForm& schermata);
