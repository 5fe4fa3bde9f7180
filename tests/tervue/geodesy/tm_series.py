# The forward series of the UTM conversion worked from its formulas: the
# expected eastings and northings of utmgeo_test.cpp.
import math
def cof(a,e2):
    n=0.25*e2*(1+e2*(0.5+e2*(0.3125+0.21875*e2)))
    U0=-n*(3+n*(3.75+n*(3.25+3.046875*n))); U2=n*n*(7.5+n*(70/3+45.46875*n)); U4=-n**3*(70/3+118.125*n); U6=78.75*n**4
    R=a*(1-n)*(1-n*n)*(1+2.25*n*n+3.515625*n**4)
    return U0,U2,U4,U6,R
def fwd(latd,lond,zone,a,b,south=False):
    e2=((a-b)/a)*((a+b)/a); U0,U2,U4,U6,R=cof(a,e2)
    cm=(183-6*abs(zone))*3600; lw=-lond*3600
    L=(cm-lw)*4.84813681109536e-6; phi=latd*3600*4.84813681109536e-6
    s=math.sin(phi);c=math.cos(phi);N=a/math.sqrt(1-e2*s*s);t=s/c;et=c*c*e2/(1-e2)
    A=N*c;k0=0.9996
    E=500000+k0*L*(A+L**2*(A*c**2*(1-t**2+et)/6+L**2*(A*c**4*(5-18*t**2+t**4+14*et-58*t**2*et)/120+L**2*A*c**6*(61-479*t**2+179*t**4-t**6)/5040)))
    B=N*t*c*c/2
    S=R*(phi+s*c*(U0+U2*c**2+U4*c**4+U6*c**6))+L**2*(B+L**2*(B*c**2*(5-t**2+9*et+4*et**2)/12+L**2*(B*c**4*(61-58*t**2+t**4+270*et-330*t**2*et)/360+L**2*B*c**6*(1385-3111*t**2+543*t**4-t**6)/20160)))
    Nn=(10000000 if south else 0)+k0*S
    return E,Nn
print("%.4f %.4f"%fwd(40,-80,17,6378137.0,6356752.31414))
print("%.4f %.4f"%fwd(-33.9,18.4,34,6378137.0,6356752.31414,True))
print("%.4f %.4f"%fwd(45,-84,16,6378206.4,6356583.8))
