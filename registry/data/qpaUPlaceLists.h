#pragma once

#include <QString>

// What every place list shares (aliases: srpc for TSRPC, com for TCOM_COMUNI, sta for TSTA_STATI).

// The condition of the state chosen in the place search; its parameter is iStaId. A state's own row has a
// province (ESTERO) and the home state's has none, so a list that joins the province shows, for the home state,
// its municipalities and, for any other state, the state itself and its municipalities.
QString QpaStateCondition();

// The order of a place list: the name (a state's own row by the state's name), then among the periods of a name
// the one valid on the date first (dateSql: CURRENT_DATE or a bound date such as CAST(:dRef AS DATE)), then
// periods still open, then the latest ended. Typing and searching take the first row that matches, so this order
// decides which period a name gives.
QString QpaPlaceOrder(const QString &dateSql);
// The same order without "ORDER BY", for a search form's name column.
QString QpaPlaceOrderList(const QString &dateSql);

// The date parameter of the birth-place list: the birth date of the person.
QString QpaBirthDateParam();
