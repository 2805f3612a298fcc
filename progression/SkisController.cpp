/*
 * Reads a board's catalogue entry from its template; the sale badge alone is optional.
 */
#include "progression/SkisController.h"

void SkisController::Configure(engine::Params& params) {
    params.Read("idSkis", idSkis);
    params.Read("costSkis", costSkis);
    params.Read("noteSkis", noteSkis);
    params.ReadOptional("iconSale", iconSale);
}
