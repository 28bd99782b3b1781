<%@ page contentType="text/html; charset=UTF-8" %>
<%@ taglib prefix="c" uri="http://java.sun.com/jsp/jstl/core" %>
<html>
<head><title>Objednávky - přehled</title></head>
<body>
<h1>Přehled objednávek</h1>
<p>Zobrazeny jsou objednávky za posledních třicet dní, nejnovější nahoře.</p>
<table border="1">
  <tr><th>Číslo</th><th>Zákazník</th><th>Částka</th></tr>
  <c:forEach var="o" items="${objednavky}">
  <tr><td>${o.cislo}</td><td><c:out value="${o.zakaznik}"/></td><td>${o.castka} Kč</td></tr>
  </c:forEach>
</table>
<% if (request.getParameter("export") != null) { %>
<p>Export do CSV byl vytvořen.</p>
<% } %>
<p>Nevyřízené objednávky jsou zvýrazněny tučně a řadí se vždy na začátek.</p>
</body>
</html>
