#pragma once

// iStaID of the home country in TSta_Stati: the default nation of the place editors and searches.
extern const int nQpaStandardNationId;
